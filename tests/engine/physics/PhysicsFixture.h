#pragma once
// A tiny physics scene for tests: an engine with one empty scene, a floor, box and ball
// helpers, a probe that records contact and trigger callbacks, and a four-wheel test car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace physicstest {

// Records every contact and trigger callback its object receives.
class Probe : public engine::ComponentT<Probe> {
public:
    struct Event {
        std::string what;   // "enter", "stay", "exit", "trigger-enter", ...
        std::string other;  // name of the other side's object (or collider), "" when gone
        glm::vec3 relativeVelocity{0.0f};
        size_t contacts = 0;
        glm::vec3 normal{0.0f};  // of the first contact
    };
    std::vector<Event> events;

    void onCollisionEnter(const engine::Collision& c) override { note("enter", c); }
    void onCollisionStay(const engine::Collision& c) override { note("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { note("exit", c); }
    void onTriggerEnter(engine::Collider& c) override { events.push_back({"trigger-enter", c.object().name()}); }
    void onTriggerStay(engine::Collider& c) override { events.push_back({"trigger-stay", c.object().name()}); }
    void onTriggerExit(engine::Collider& c) override { events.push_back({"trigger-exit", c.object().name()}); }

    int count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e.what == what;
        return n;
    }
    const Event* first(const std::string& what) const {
        for (const auto& e : events)
            if (e.what == what) return &e;
        return nullptr;
    }

private:
    void note(const char* what, const engine::Collision& c) {
        Event e{what, c.object ? c.object->name() : std::string(), c.relativeVelocity, c.contacts.size()};
        if (!c.contacts.empty()) e.normal = c.contacts.front().normal;
        events.push_back(e);
    }
};

struct PhysicsTest : ::testing::Test {
    PhysicsTest() {
        engine.registerScene(0, {"Physics", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    engine::PhysicsWorld& world() { return scene().module<engine::PhysicsWorld>(); }
    float dt() const { return engine.time().fixedDeltaTime(); }
    // Runs whole physics steps.
    void steps(int n) { engine.runFrames(n, engine.time().fixedDeltaTime()); }
    void seconds(float s) { steps(static_cast<int>(std::lround(s / dt()))); }

    // A static slab whose top face is at y = top.
    engine::SceneObject& floor(float top = 0.0f, float size = 200.0f) {
        auto& o = scene().createObject("floor");
        o.transform().setPosition({0.0f, top - 0.5f, 0.0f});
        o.addComponent<engine::BoxCollider>(glm::vec3(size, 1.0f, size));
        return o;
    }
    engine::SceneObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f),
                             float mass = 1.0f) {
        auto& o = scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>(size);
        o.addComponent<engine::RigidBody>().setMass(mass);
        return o;
    }
    engine::SceneObject& ball(const std::string& name, const glm::vec3& at, float radius = 0.5f, float mass = 1.0f) {
        auto& o = scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::SphereCollider>(radius);
        o.addComponent<engine::RigidBody>().setMass(mass);
        return o;
    }

    engine::Engine engine;
};

// The test car: a 1,500 kg box chassis (1.8 x 0.5 x 4.2 m) with four wheels of radius 0.33 m
// at the corners of its floor, 2.6 m apart along the car and 1.6 m across.
struct CarSetup {
    float mass = 1500.0f;
    float radius = 0.33f;
    float wheelMass = 20.0f;
    float suspensionDistance = 0.3f;
    engine::SuspensionSpring spring{35000.0f, 4500.0f, 0.5f};
    engine::WheelFrictionCurve forward{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    engine::WheelFrictionCurve sideways{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float forceAppPointDistance = 0.0f;
    float wheelDamping = 0.25f;
    glm::vec3 centerOfMass{0.0f, -0.25f, 0.0f};  // at the chassis floor, keeps it upright
};

struct TestCar {
    engine::SceneObject* root = nullptr;
    engine::RigidBody* body = nullptr;
    engine::WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    glm::vec3 position() const { return root->transform().position(); }
    glm::vec3 velocity() const { return body->velocity(); }
    float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
    void motor(float torquePerRearWheel) {
        wheels[2]->setMotorTorque(torquePerRearWheel);
        wheels[3]->setMotorTorque(torquePerRearWheel);
    }
    void brake(float torque) {
        for (auto* w : wheels) w->setBrakeTorque(torque);
    }
    void steer(float degrees) {
        wheels[0]->setSteerAngle(degrees);
        wheels[1]->setSteerAngle(degrees);
    }
};

// Places the car at rest height over groundPoint, turned by `rotation` (its up along the
// ground normal for a car on a slope).
TestCar makeCar(engine::Scene& scene, const glm::vec3& groundPoint, const CarSetup& setup = {},
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));

// The height of the chassis origin above the ground when the car rests at its target position.
float restHeight(const CarSetup& setup);

}  // namespace physicstest
