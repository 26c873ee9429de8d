// The race camera in the race scene, following the real player car.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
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

// Once the opening is over and the view has turned, the Top view holds the car in the
// picture from 8.5 m up, pitched 30 degrees, behind it and centred on the road.
TEST_F(RaceCamera, SettlesIntoTheHighChaseViewWithTheCarInThePicture) {
    load(0);
    engine.runFrames(250, kDt);
    ASSERT_TRUE(camera->playerCar);
    EXPECT_EQ(camera->cameraMode, BL_CarCamera::CameraMode::Top);
    const glm::vec3 at = camera->transform().position();
    const glm::vec3 car = camera->playerCar->transform().position();
    EXPECT_NEAR(at.y, camera->height, 0.05f);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, camera->transform().eulerAngles().x), camera->rotation, 0.5f);
    EXPECT_NEAR(at.x, 0.0f, 0.1f) << "centred on the road, not on the car's lane";
    // At least the view distance behind the car, plus a few metres of follow lag.
    const float behind = car.z - at.z;
    EXPECT_GT(behind, camera->distance * std::cos(glm::radians(camera->rotation)));
    EXPECT_LT(behind, camera->distance + 5.0f);
    const float offAxis = glm::degrees(std::acos(glm::dot(camera->transform().forward(), glm::normalize(car - at))));
    EXPECT_LT(offAxis, camera->cam->fieldOfView() * 0.5f) << "the car is in the picture";
}

}  // namespace
