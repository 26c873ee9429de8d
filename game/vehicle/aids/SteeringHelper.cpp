// The steering helper turns the car towards where it is travelling and lets its velocity
// follow part of each step's heading change; the traction helper softens front grip
// while the car slides against the steering.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {
namespace {

using engine::math::clamp;

// The marker is placed in the car's space, so its local rotation can be read as an angle from the
// car's heading.
engine::SceneObject& makeMarker(VX_CarControllerV3& car, const char* name, const glm::vec3& at) {
    engine::SceneObject& marker = car.scene().createObject(name, &car.object());
    marker.transform().setLocalPosition(at);
    marker.transform().setLocalScale({0.1f, 0.1f, 3.0f});
    return marker;
}

// A contact with a zero normal counts as no contact, and a missing wheel fails the test. An empty
// list passes.
bool allGrounded(const std::vector<engine::Handle<VX_WheelCollider>>& wheels) {
    for (const auto& w : wheels) {
        engine::WheelCollider* physicsWheel = w ? w->wheelCollider() : nullptr;
        engine::WheelHit hit;
        if (!physicsWheel || !physicsWheel->getGroundHit(hit) || hit.normal == glm::vec3(0.0f)) return false;
    }
    return true;
}

float forwardSpeed(const VX_CarControllerV3& car, const engine::RigidBody& body) {
    return car.transform().inverseTransformDirection(body.velocity()).z;
}

}  // namespace

void VX_CarControllerV3::SteerHelper() {
    if (!rigid) return;
    // The call that makes the markers does nothing else; steering help begins with the next one.
    if (!steeringDirection || !velocityDirection) {
        steeringDirection = &makeMarker(*this, "Steering Direction", {1.0f, 2.0f, 0.0f});
        velocityDirection = &makeMarker(*this, "Velocity Direction", {-1.0f, 2.0f, 0.0f});
        return;
    }
    // In the air the step ends before oldRotation is updated, so the first grounded step compares
    // against the heading from before the jump.
    if (!allGrounded(allWheelColliders)) return;

    const float step = time().fixedDeltaTime();
    const float forward = forwardSpeed(*this, *rigid);
    // Yaw rate in degrees per second. The forward speed, limited to 1 either way, fades it out
    // near standstill and flips its sign when rolling backwards. A yaw rate of 0.5 rad/s at 10 m/s
    // gives about 28.6, so the target below is about 9.5 degrees.
    velocityAngle = rigid->angularVelocity().y * clamp(forward, -1.0f, 1.0f) * 57.29578f;

    const glm::quat travelTarget =
        engine::math::angleAxis(clamp(velocityAngle / 3.0f, -45.0f, 45.0f), {0.0f, 1.0f, 0.0f});
    engine::Transform& velocityMarker = velocityDirection->transform();
    // The marker closes a share of the gap per step, 0.4 of it at a 0.02 s step, which smooths out
    // jumps in the yaw rate.
    velocityMarker.setLocalRotation(engine::math::slerp(velocityMarker.localRotation(), travelTarget, step * 20.0f));
    engine::Transform& steeringMarker = steeringDirection->transform();
    steeringMarker.setLocalRotation(engine::math::angleAxis(frontLeftSteerAngle(), {0.0f, 1.0f, 0.0f}));

    // Both rotations are pure yaw, so comparing their y parts tells which one points further
    // round; a below is only the unsigned gap between them.
    const float s = steeringMarker.localRotation().y > velocityMarker.localRotation().y ? 1.0f : -1.0f;
    const float a = engine::math::angle(steeringMarker.localRotation(), velocityMarker.localRotation());
    // With strength 1, a 10 degree gap and 10 m/s or more forward, the kick is 10 * 10 / 500 =
    // 0.2. VelocityChange applies it regardless of the car's inertia.
    const float yawKick = steerHelperAngularVelStrength * s * a * clamp(forward, -10.0f, 10.0f) / 500.0f;
    rigid->addRelativeTorque({0.0f, yawKick, 0.0f}, engine::ForceMode::VelocityChange);

    const float yaw = transform().eulerAngles().y;
    // A change of 10 degrees or more is no real turn within one step: the angle has wrapped, say
    // from 359 to 1, or the car has been in the air. Turning the velocity by it would throw the
    // car sideways.
    if (std::abs(yaw - oldRotation) < 10.0f) {
        // A heading change of 2 degrees at strength 0.5 turns the velocity by 0.5 degrees.
        const float turn = (yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f;
        rigid->setVelocity(engine::math::angleAxis(turn, {0.0f, 1.0f, 0.0f}) * rigid->velocity());
    }
    oldRotation = yaw;
}

void VX_CarControllerV3::TractionHelper() {
    if (!rigid) return;
    const glm::vec3 up = transform().up();
    const glm::vec3 v = engine::math::normalizedOrZero(engine::math::projectOnPlane(rigid->velocity(), up));
    // The signed angle between nose and travel, in radians. It is 0 when the car stands still,
    // since the direction is then a zero vector, and the clamp keeps rounding from pushing asin
    // out of its range.
    angle = -std::asin(clamp(glm::dot(glm::cross(transform().forward(), v), up), -1.0f, 1.0f));
    angularVelo = rigid->angularVelocity().y;

    for (const auto* wheel : {&FrontLeftWheelCollider, &FrontRightWheelCollider}) {
        if (!*wheel) continue;
        const engine::WheelCollider* physicsWheel = (*wheel)->wheelCollider();
        // The stiffness drops only when angle and steer have opposite signs: strength 0.1 at a yaw
        // rate of 2 rad/s gives 0.8. Straight wheels or a missing physics wheel give a product of
        // 0 and keep 1.
        const float steer = physicsWheel ? physicsWheel->steerAngle() : 0.0f;
        (*wheel)->tractionHelpedSidewaysStiffness =
            angle * steer < 0.0f ? 1.0f - engine::math::clamp01(tractionHelperStrength * std::abs(angularVelo)) : 1.0f;
    }
}

}  // namespace game
