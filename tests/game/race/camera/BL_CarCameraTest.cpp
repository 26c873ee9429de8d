/*
 * Checks how the race camera opens beside the road, then follows the announced player car in a
 * high, a low chase or a bonnet view, and glides on after the run ends. The fixture puts the
 * camera in an empty scene; the tests spawn a drag-free car, whose announcement hands it to the
 * camera, and mostly run frames past the opening before checking a view. A view is requested
 * through a counter that the camera turns into its mode while frames run, so checks on the mode
 * need a frame after the request. Smoothed values get several seconds to settle.
 */
#include "game/race/camera/BL_CarCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"

using engine::SceneObject;
using game::BL_CarCamera;
using Mode = BL_CarCamera::CameraMode;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame
// 80 frames of 0.02 s make 1.6 s, just past the opening, which ends at 1.5 s.
constexpr int kOpeningFrames = 80;

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A running scene with the race camera and a car-like body cruising along +z at 20 m/s
// in the right-hand lane, announced as the player's car.
struct CarCamera : ::testing::Test {
    CarCamera() {
        content::registerContent();
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        SceneObject& cameraObject = scene().createObject("Race Camera");
        cameraObject.setTag("MainCamera");
        cam = &cameraObject.addComponent<engine::Camera>();
        // The camera starts with a listener of its own so that a test can see it handed over to a
        // child object.
        cameraObject.addComponent<engine::AudioListener>();
        camera = &cameraObject.addComponent<BL_CarCamera>();
    }
    engine::Scene& scene() { return engine.scene(); }

    SceneObject& spawnCar(bool hood = true, bool chase = true) {
        car = &scene().createObject("Car");
        car->transform().setPosition({3.0f, 0.5f, 0.0f});
        body = &car->addComponent<engine::RigidBody>();
        // Without gravity and drag the body keeps the velocity it is given, which makes the
        // expected positions and lags simple to compute.
        body->setUseGravity(false);
        body->setDrag(0.0f);
        body->setVelocity(velocity);
        if (hood) {
            SceneObject& point = scene().createObject("HoodCamera", car);
            point.transform().setLocalPosition({0.0f, 1.3f, 1.0f});
            point.addComponent<game::VX_HoodCamera>();
        }
        if (chase) {
            SceneObject& point = scene().createObject("TPSCamera", car);
            point.transform().setLocalPosition({0.0f, 2.7f, -6.5f});
            point.addComponent<game::VX_TPSCamera>();
        }
        // Without race read-outs the handler stays disabled; the announcement is what counts.
        auto& handler = car->addComponent<game::BL_PlayerHandler>();
        // Raised last, when the camera points are already children of the car and can be found
        // through it.
        game::BL_PlayerHandler::OnPlayerSpawned.raise(&handler);
        return *car;
    }
    void frames(int n, float dt = kDt) { engine.runFrames(n, dt); }
    glm::vec3 cameraPosition() const { return camera->transform().position(); }

    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::Camera* cam = nullptr;
    BL_CarCamera* camera = nullptr;
    SceneObject* car = nullptr;
    engine::RigidBody* body = nullptr;
    glm::vec3 velocity{0.0f, 0.0f, 20.0f};
};

TEST_F(CarCamera, ChangeCameraCyclesTopTpsFpsAndTheKeyDoesTheSame) {
    for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        // No car and no frames are needed here: the call changes the counter directly, and 2 wraps
        // round to 0.
        camera->cameraSwitchCount = from;
        camera->ChangeCamera();
        EXPECT_EQ(camera->cameraSwitchCount, to) << from;
    }
    spawnCar();
    frames(kOpeningFrames);
    auto& input = engine.service<engine::Input>();
    for (Mode expected : {Mode::TPS, Mode::FPS, Mode::Top}) {
        // Press and release each get their own input step and frame, so the next round sees a
        // fresh key press rather than a held key.
        input.keyboardKey(engine::KeyCode::C, true);
        input.beginFrame(kDt);
        frames(1);
        input.keyboardKey(engine::KeyCode::C, false);
        input.beginFrame(kDt);
        frames(1);
        EXPECT_EQ(camera->cameraMode, expected);
    }
}

TEST_F(CarCamera, StartsAsideTheRoadAndGlidesForwardForTheOpening) {
    spawnCar();
    frames(1);
    // One frame of 0.02 s at 3 m/s moves the camera from z = 55 to 55.06.
    EXPECT_TRUE(near(cameraPosition(), {2.0f, 1.0f, 55.0f + 3.0f * kDt}));
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, camera->transform().eulerAngles().y), -40.0f, 1e-3f);
    // With the frame above this makes 71 frames or 1.42 s, which stays inside the opening.
    for (int i = 0; i < 70; ++i) {
        const float z = cameraPosition().z;
        frames(1);
        EXPECT_NEAR(cameraPosition().z - z, 3.0f * kDt, 1e-4f) << i;
    }
}

TEST_F(CarCamera, ListenerRidesLevelWithTheCarAtTheCamerasHeightAndDistance) {
    spawnCar();
    frames(1);
    EXPECT_EQ(camera->object().getComponent<engine::AudioListener>(), nullptr) << "the camera gives up its own";
    SceneObject* ears = camera->audioListener.get();
    ASSERT_NE(ears, nullptr);
    EXPECT_EQ(ears->name(), "Audio Listener");
    EXPECT_EQ(ears->transform().parent(), &camera->transform());
    EXPECT_NE(ears->getComponent<engine::AudioListener>(), nullptr);
    for (int i = 0; i < 150; ++i) {
        // The sideways sway separates the car's x from the camera's, so the check can tell which
        // of the two the listener takes.
        body->setVelocity({std::sin(static_cast<float>(i) * 0.1f) * 3.0f, 0.0f, 20.0f});
        frames(1);
        const glm::vec3 c = cameraPosition();
        EXPECT_TRUE(near(ears->transform().position(), {car->transform().position().x, c.y, c.z})) << i;
    }
}

TEST_F(CarCamera, TopViewCentresOnTheRoadAndSettlesBehindTheCar) {
    spawnCar();
    frames(kOpeningFrames + 400);
    EXPECT_EQ(camera->distance, 8.0f);
    const glm::vec3 carAt = car->transform().position();
    glm::vec3 expected = glm::vec3(0.0f, carAt.y, carAt.z) - camera->transform().forward() * camera->distance;
    // Backing off along the view direction would also raise the point; the fixed height replaces
    // that y. With 8 m and a pitch of 30 degrees the target lies about 6.9 m behind the car.
    expected.y = camera->height;
    EXPECT_TRUE(near(camera->targetPosition, expected)) << "centred on x = 0 although the car is at x = 3";
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, camera->transform().eulerAngles().x), 30.0f, 0.01f);
    EXPECT_NEAR(camera->speed, 72.0f, 0.01f);
    // The follow lags by the target's speed over its stiffness, and keeps that offset.
    const float stiffness = 0.85f * camera->speed / 10.0f;
    // At 72 km/h the stiffness is 0.85 x 72 / 10 = 6.12, so the camera trails its target by 20 /
    // 6.12, about 3.27 m.
    EXPECT_NEAR(cameraPosition().z - camera->targetPosition.z, -20.0f / stiffness, 0.01f);
    EXPECT_NEAR(cameraPosition().x, camera->targetPosition.x, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView(), camera->topFOV, 0.01f);
}

TEST_F(CarCamera, FollowStaysFiniteWhenTheFilterHasNoStiffnessOrNoTime) {
    spawnCar();
    // Quarter-second frames land exactly on the end of the opening, where the follow's
    // stiffness is 0 while the target is far from where it was.
    frames(5, 0.25f);
    const glm::vec3 held = cameraPosition();
    frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(engine.time().timeSinceLevelLoad(), 1.5);
    EXPECT_TRUE(finite(cameraPosition()));
    EXPECT_TRUE(near(cameraPosition(), held)) << "no stiffness: the camera holds";
    frames(10, 0.25f);
    const glm::vec3 moving = cameraPosition();
    EXPECT_TRUE(finite(moving));
    frames(1, 0.0f);
    EXPECT_EQ(cameraPosition(), moving) << "a frame without time leaves the camera where it is";
    // An ordinary frame afterwards shows that the zero-length one left nothing non-finite behind
    // in the follow's state.
    frames(1, 0.25f);
    EXPECT_TRUE(finite(cameraPosition()));
}

TEST_F(CarCamera, CarWithoutTheChosenPointFallsBackToTopAndTheRequestReadsZero) {
    for (Mode wanted : {Mode::TPS, Mode::FPS}) {
        spawnCar(false, false);
        frames(kOpeningFrames);
        camera->cameraSwitchCount = static_cast<int>(wanted);
        // Two frames are run, because the fallback shows one frame after the request has become
        // the mode.
        frames(1);
        EXPECT_EQ(camera->cameraMode, wanted) << "the request becomes the mode";
        frames(1);
        EXPECT_EQ(camera->cameraMode, Mode::Top);
        EXPECT_EQ(camera->cameraSwitchCount, 0);
        EXPECT_FLOAT_EQ(camera->targetPosition.y, camera->height) << "the high view ran";
        EXPECT_FLOAT_EQ(camera->targetFieldOfView, camera->topFOV);
    }
}

TEST_F(CarCamera, LowChaseViewFollowsTheChasePointLevelWithTheCar) {
    spawnCar();
    frames(kOpeningFrames);
    camera->ChangeCamera();
    frames(400);
    EXPECT_EQ(camera->cameraMode, Mode::TPS);
    const glm::vec3 point = car->getComponentInChildren<game::VX_TPSCamera>()->transform().position();
    EXPECT_TRUE(near(camera->targetPosition, {car->transform().position().x, point.y, point.z}));
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, camera->transform().eulerAngles().x), 7.5f, 0.01f);
    EXPECT_NEAR(cam->fieldOfView(), camera->tpsFOV, 0.01f);
}

TEST_F(CarCamera, BonnetViewSitsOnTheHoodPointShowsTheMirrorsAndLeansAgainstSideways) {
    SceneObject& mirrors = scene().createObject("Mirrors");
    mirrors.setActive(false);
    velocity = {4.0f, 0.0f, 20.0f};
    spawnCar();
    frames(kOpeningFrames);
    EXPECT_FALSE(mirrors.activeSelf()) << "hidden in the high view";
    camera->cameraSwitchCount = static_cast<int>(Mode::FPS);
    frames(2);  // the request, then the first bonnet frame (which sets the view's field of view)
    EXPECT_EQ(camera->cameraMode, Mode::FPS);
    // Compared exactly: unlike the high view, this one sits on its point without a follow lag.
    EXPECT_EQ(cameraPosition(), car->getComponentInChildren<game::VX_HoodCamera>()->transform().position());
    EXPECT_TRUE(mirrors.activeSelf());
    const float fov = cam->fieldOfView();
    frames(1);
    // The field of view closes 0.02 x 3 = 6 percent of the remaining gap in this frame.
    EXPECT_NEAR(cam->fieldOfView(), engine::math::lerp(fov, camera->fpsFOV, kDt * 3.0f), 1e-3f);

    frames(300);
    // The assets switch the tilt on: roll = -0.5 x the sideways speed seen from the camera.
    const glm::vec3 e = camera->transform().eulerAngles();
    // The car moves sideways at 4 m/s, and -0.5 x 4 gives a roll of -2 degrees.
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, e.z), -2.0f, 0.01f);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, e.x), 0.0f, 0.01f);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, e.y), 0.0f, 0.01f);

    camera->ChangeCamera();
    frames(1);
    EXPECT_TRUE(mirrors.activeSelf()) << "the bonnet view ran once more in the frame of the request";
    frames(1);
    EXPECT_FALSE(mirrors.activeSelf()) << "hidden again in the high view";
}

TEST_F(CarCamera, AfterTheRunTheCameraGlidesOnAtItsLastPaceUntilTimeSlows) {
    spawnCar();
    frames(kOpeningFrames + 200);
    game::BL_PlayerHandler::OnPlayerDied.raise(car->getComponent<game::BL_PlayerHandler>());
    EXPECT_TRUE(camera->gameover);
    // currentT serves as the distance covered per frame; at 20 m/s and 0.02 s that is about 0.4 m,
    // hence the lower limit of 0.3.
    const float pace = camera->currentT;
    ASSERT_GT(pace, 0.3f);
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 before = cameraPosition();
        frames(1);
        EXPECT_NEAR(cameraPosition().z - before.z, pace, 1e-4f) << i;
        EXPECT_EQ(cameraPosition().x, before.x);
    }
    engine.time().setTimeScale(0.5f);
    // At half time scale the glide stops altogether instead of slowing, so the position must match
    // exactly.
    const glm::vec3 slowed = cameraPosition();
    frames(5);
    EXPECT_EQ(cameraPosition(), slowed);
}

}  // namespace
