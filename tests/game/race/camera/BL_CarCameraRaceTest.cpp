// The race camera in the race scene, following the real player car.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/camera/BL_CarCamera.h"
#include "game/race/settings/FreshSettingsAssets.h"

using game::BL_CarCamera;

namespace {

constexpr float kDt = 0.02f;

struct RaceCamera : ::testing::Test {
    RaceCamera() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
    }
    void load(int storedMode) {
        prefs->setInt("SelectedModeIndex", storedMode);
        engine::SceneRecipe recipe = content::raceScene("Race_Camera_Test", 0);
        recipe.steps.push_back([](engine::Scene& s) {
            engine::SceneObject& o = s.createObject("Race Camera");
            o.setTag("MainCamera");
            o.addComponent<engine::Camera>();
            o.addComponent<BL_CarCamera>();
        });
        engine.registerScene(6, recipe);
        ASSERT_TRUE(engine.loadSceneNow(6));
        camera = engine.scene().findObjectOfType<BL_CarCamera>();
        ASSERT_NE(camera, nullptr);
    }

    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    BL_CarCamera* camera = nullptr;
};

TEST_F(RaceCamera, FollowsTheSpawnedCarWithItsCameraPointsAndSitsFurtherBackInBombMode) {
    for (auto [mode, distance] : {std::pair{0, 8.0f}, std::pair{3, 10.0f}}) {
        load(mode);
        engine.runFrames(150, kDt);  // the car waits at the start line for four seconds
        ASSERT_TRUE(camera->playerCar) << mode;
        EXPECT_EQ(camera->playerCar.get(), game::BL_GamePlayHandler::Instance()->player.get());
        EXPECT_TRUE(camera->hoodCam) << "every car carries a bonnet point";
        EXPECT_TRUE(camera->tpsCam) << "and a chase point";
        EXPECT_EQ(camera->distance, distance) << mode;

        const glm::vec3 car = camera->playerCar->transform().position();
        glm::vec3 expected = glm::vec3(0.0f, car.y, car.z) - camera->transform().forward() * distance;
        expected.y = camera->height;
        EXPECT_LT(glm::distance(camera->targetPosition, expected), 1e-3f) << mode;
    }
}

}  // namespace
