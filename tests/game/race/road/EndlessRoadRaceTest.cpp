// A run on the endless road: the race scene with its flat stand-in road replaced by the
// road pool, followed by the race camera, with the car held at full throttle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Content.h"
#include "content/road/Road.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/camera/BL_CarCamera.h"
#include "game/race/traffic/BL_TrafficPooling.h"
#include "game/race/road/BL_RoadPooling.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

TEST(EndlessRoadRace, TheCarDrivesOnAsphaltWhileTheRoadRecyclesAndTheCameraFollows) {
    // Declared before the engine, so it is destroyed after it: the cached settings are dropped
    // only once no scene can use them.
    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    // Settings live in memory and are in place before the scene loads, so nothing saved by an
    // earlier run affects the drive.
    engine.setService(engine::SettingsStore::openInMemory());
    content::registerScenes(engine);
    engine::SceneRecipe recipe = content::raceScene("Race_Endless_Test", 0);
    // The road to itself: no traffic to end the drive.
    recipe.steps.push_back([](engine::Scene& s) { s.findObjectOfType<game::BL_TrafficPooling>(true)->trafficCars.clear(); });
    engine.registerScene(7, recipe);
    // Starts before the load, so errors from building the scene count in the final check as well
    // as those from the drive.
    engine::LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow(7));
    auto* pool = engine.scene().findObjectOfType<game::BL_RoadPooling>();
    auto* camera = engine.scene().findObjectOfType<game::BL_CarCamera>();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(camera, nullptr);

    // The player is asked for only after a frame has run, and the assertion below stops the test
    // if there is still none.
    engine.runFrames(1, 0.02f);
    game::BL_GamePlayHandler* race = game::BL_GamePlayHandler::Instance();
    ASSERT_TRUE(race->player);
    auto* car = race->player->getComponent<game::VX_CarControllerV3>();
    car->permanentGas = true;

    for (int second = 0; second < 40; ++second) {
        engine.runSeconds(1.0f, 0.02f);
        const glm::vec3 p = race->player->transform().position();
        engine::RaycastHit hit;
        // The ray starts 1 m above the car's position and reaches 4 m below it. The car itself is
        // in the way, so the mask limits hits to the road layer.
        ASSERT_TRUE(engine::physics::raycast(engine.scene(), p + glm::vec3(0, 1, 0), {0, -1, 0}, 5.0f, hit,
                                             engine::LayerMask::of(content::kRoadLayer)))
            << "at z = " << p.z;
        EXPECT_EQ(hit.collider->material().name, "Asphalt") << "at z = " << p.z;
    }
    const glm::vec3 p = race->player->transform().position();
    // Counted from z = 0, 1200 m in 40 s is an average of 30 m/s, about 108 km/h.
    EXPECT_GT(p.z, 1200.0f) << "the car drove on at speed";
    EXPECT_LE(std::abs(p.x), 10.0f);
    float lowest = 1e9f;
    // Recycling leaves the list out of order along z, so the rearmost segment has to be searched
    // for.
    for (const auto& road : pool->roads) lowest = std::min(lowest, road->transform().position().z);
    EXPECT_GT(lowest, 0.0f) << "segments behind the camera went to the front";
    const glm::vec3 c = camera->transform().position();
    EXPECT_LT(c.z, p.z);
    EXPECT_GT(c.z, p.z - 30.0f) << "the camera keeps up";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
