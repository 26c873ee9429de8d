#pragma once
// A small drivable car for the wheel tests: a 1,200 kg box body with the vehicle controller on
// its root, four wheel objects (physics wheel + wheel component) 1.5 m apart across and 2.6 m
// along the car, their visible models and a centre-of-mass marker, built from a template so
// the whole car wakes at once as a real car does. The scene has a ground slab per surface
// material; the shipped vehicle assets are loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace wheeltest {

constexpr float kStep = 0.02f;  // the shipped physics step

// Wheel slots in the controller's order.
enum Slot { FL = 0, FR = 1, RL = 2, RR = 3 };

struct CarOptions {
    bool frontLeftModel = true;  // false: the front-left wheel has no visible model
    float initialStiffness = 1.5f;
    float forceAppPointDistance = 0.1f;
};

struct WheelFixture : ::testing::Test {
    WheelFixture() {
        engine::Resources::setRoot(BRISKLANE_ASSET_DIR);
        engine.registerScene(0, {"WheelTest", {}});
        engine.loadSceneNow(0);
    }
    ~WheelFixture() override { engine::Resources::setRoot({}); }

    engine::Scene& scene() { return engine.scene(); }

    // A static slab of this surface material, top face at y = 0, spanning x in [xMin, xMax].
    engine::SceneObject& ground(const std::string& material, float xMin = -50.0f, float xMax = 50.0f) {
        auto& o = scene().createObject("Ground " + material);
        o.transform().setPosition({(xMin + xMax) * 0.5f, -0.5f, 0.0f});
        auto& box = o.addComponent<engine::BoxCollider>(glm::vec3(xMax - xMin, 1.0f, 400.0f));
        box.setMaterial({material, 0.6f, 0.0f});
        return o;
    }

    // The car resting over (x, 0, z) facing +z.
    void spawnCar(const CarOptions& options = {}, const glm::vec3& at = glm::vec3(0.0f)) {
        engine::Template recipe{"Wheel Test Car", [this, options](engine::SceneObject& root) { build(root, options); }};
        car = &scene().instantiate(recipe, at + glm::vec3(0.0f, 0.45f, 0.0f));
        controller = car->getComponent<game::VX_CarControllerV3>();
        body = car->getComponent<engine::RigidBody>();
    }

    void build(engine::SceneObject& root, const CarOptions& options) {
        root.addComponent<engine::RigidBody>().setMass(1200.0f);
        root.addComponent<engine::BoxCollider>(glm::vec3(1.7f, 0.5f, 4.0f), glm::vec3(0.0f, 0.35f, 0.0f));
        auto& c = root.addComponent<game::VX_CarControllerV3>();
        auto& com = scene().createObject("COM", &root);
        com.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        c.COM = &com;
        const char* names[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        const glm::vec3 places[4] = {{-0.75f, 0, 1.3f}, {0.75f, 0, 1.3f}, {-0.75f, 0, -1.3f}, {0.75f, 0, -1.3f}};
        engine::Handle<engine::SceneObject>* models[4] = {&c.FrontLeftWheelTransform, &c.FrontRightWheelTransform,
                                                          &c.RearLeftWheelTransform, &c.RearRightWheelTransform};
        engine::Handle<game::VX_WheelCollider>* comps[4] = {&c.FrontLeftWheelCollider, &c.FrontRightWheelCollider,
                                                            &c.RearLeftWheelCollider, &c.RearRightWheelCollider};
        for (int i = 0; i < 4; ++i) {
            auto& w = scene().createObject(names[i], &root);
            w.transform().setLocalPosition(places[i]);
            auto& physics = w.addComponent<engine::WheelCollider>();
            physics.setRadius(0.33f);
            physics.setSuspensionDistance(0.2f);
            physics.setSuspensionSpring({35000.0f, 3500.0f, 0.5f});
            physics.setForceAppPointDistance(options.forceAppPointDistance);
            engine::WheelFrictionCurve fwd = physics.forwardFriction();
            engine::WheelFrictionCurve side = physics.sidewaysFriction();
            fwd.stiffness = side.stiffness = options.initialStiffness;
            physics.setForwardFriction(fwd);
            physics.setSidewaysFriction(side);
            *comps[i] = &w.addComponent<game::VX_WheelCollider>();
            if (i == FL && !options.frontLeftModel) continue;
            auto& model = scene().createObject(std::string(names[i]) + " Model", &root);
            model.transform().setLocalPosition(places[i]);
            *models[i] = &model;
        }
    }

    game::VX_WheelCollider& wheel(Slot s) const {
        const engine::Handle<game::VX_WheelCollider>* comps[4] = {
            &controller->FrontLeftWheelCollider, &controller->FrontRightWheelCollider,
            &controller->RearLeftWheelCollider, &controller->RearRightWheelCollider};
        return **comps[s];
    }
    engine::WheelCollider& physicsWheel(Slot s) const { return *wheel(s).wheelCollider(); }

    void steps(int n) { engine.runFrames(n, kStep); }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::SceneObject* car = nullptr;
    game::VX_CarControllerV3* controller = nullptr;
    engine::RigidBody* body = nullptr;
};

}  // namespace wheeltest
