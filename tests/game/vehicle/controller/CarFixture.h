#pragma once
// A small world for the vehicle controller: an engine with one scene, a flat static ground
// (a box collider, top at y = 0, from z = -200 to 4800) and a car built from a test template: a 1,500 kg box
// chassis with a box collider, four physics wheels with their wheel components, four wheel
// models, a centre-of-mass marker, a dentable body mesh and the controller. The vehicle
// settings are loaded from a temporary asset root (controller type Custom, so the test
// writes the driver inputs) and may be changed in memory before the car is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/damage/VX_DeformableMesh.h"

namespace vehicletest {

inline constexpr float kStep = 0.02f;  // frame = physics step in these tests

struct TestCar {
    engine::SceneObject* root = nullptr;
    game::VX_CarControllerV3* car = nullptr;
    engine::RigidBody* body = nullptr;
    engine::WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
    game::VX_DeformableMesh* bodyMesh = nullptr;
};

class CarWorld : public ::testing::Test {
protected:
    CarWorld();
    ~CarWorld() override;

    game::VX_Settings& settings() { return *game::VX_Settings::Instance(); }
    engine::Scene& scene() { return engine.scene(); }

    // Builds the car at `position` turned by `rotation`; `author` sets the controller's
    // authored fields before it wakes.
    TestCar makeCar(const glm::vec3& position = {0.0f, 0.0f, 0.0f}, const glm::quat& rotation = {1, 0, 0, 0},
                    const std::function<void(game::VX_CarControllerV3&)>& author = {});
    // A car resting on the ground with its engine running and control granted.
    TestCar runningCar(const std::function<void(game::VX_CarControllerV3&)>& author = {});

    void frames(int n) { engine.runFrames(n, kStep); }
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

    testsupport::FreshSettingsAssets fresh_;
    testsupport::TempAssetRoot root_;
    engine::Engine engine;
};

}  // namespace vehicletest
