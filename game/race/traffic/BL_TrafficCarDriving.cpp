// The traffic vehicle's physics step: the speed it aims for, its heading, the pull of its
// body towards that speed, and lane changes.
#include "engine/core/FastMath.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/race/traffic/BL_TrafficCar.h"
#include "game/race/traffic/BL_TrafficPooling.h"
#include "game/race/traffic/Following.h"

namespace game {

void BL_TrafficCar::fixedUpdate() {
    const float dt = time().deltaTime();
    updateDesiredSpeed(dt);
    brakingOn = distance < kNoVehicleAhead;
    // Oncoming traffic faces backwards: turning it towards the lane's heading would spin it round.
    if (!immobilized && !twoWay()) steer(dt);
    driveBody(dt);
    if (!immobilized && !twoWay()) changeLane();
}

// Standstill at the standstill gap (Following.h), full cruising speed from 50 m beyond it.
void BL_TrafficCar::updateDesiredSpeed(float dt) {
    if (immobilized) {
        desiredSpeed = engine::math::lerp(desiredSpeed, 0.0f, dt);
    } else {
        const float gap = traffic::standstillGap(halfLength, aheadHalfLength);
        desiredSpeed = maximumSpeed * engine::math::clamp01((distance - gap) / 50.0f);
    }
}

void BL_TrafficCar::steer(float dt) {
    engine::Transform& t = transform();
    const glm::quat current = t.rotation();
    const glm::quat next = engine::math::fastNlerp(current, steeringAngle, dt * 3.0f);
    // A vehicle holding its heading gets back the rotation it has: setting it anyway would
    // count as a teleport and make the physics re-place the body every step. The rotation
    // kept is the one setRotation would have stored.
    if (!t.parent() && glm::normalize(next) == current) return;
    t.setRotation(next);
}

void BL_TrafficCar::driveBody(float dt) {
    engine::RigidBody* body = rigid.get();
    if (!body) return;
    // Single precision: these pulls run for every vehicle every step.
    body->setVelocity(engine::math::fastSlerp(body->velocity(), transform().forward() * desiredSpeed, dt * 3.0f));
    body->setAngularVelocity(engine::math::fastSlerp(body->angularVelocity(), glm::vec3(0.0f), dt * 10.0f));
}

// Lanes are the pool's markers ordered by increasing x: the next index is the lane to the
// right. A change towards the road's edge is dropped without signalling.
void BL_TrafficCar::changeLane() {
    if (changingLines == ChangingLines::Straight) {
        steeringAngle = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const BL_TrafficPooling* lanes = pool();
    const int count = lanes ? static_cast<int>(lanes->lines.size()) : 0;
    const bool right = changingLines == ChangingLines::Right;
    const int target = currentLine + (right ? 1 : -1);
    if (currentLine < 0 || currentLine >= count || target < 0 || target >= count) {
        changingLines = ChangingLines::Straight;
        return;
    }
    const engine::SceneObject* marker = lanes->lines[static_cast<size_t>(target)].get();
    if (!marker) {
        changingLines = ChangingLines::Straight;
        return;
    }
    const float x = transform().position().x;
    const float targetX = marker->transform().position().x;
    const bool arrived = right ? x >= targetX - kLaneArrival : x <= targetX + kLaneArrival;
    if (arrived) {
        currentLine = target;
        signalsOn = SignalsOn::Off;
        changingLines = ChangingLines::Straight;
        return;
    }
    steeringAngle = engine::math::euler(0.0f, right ? kLaneChangeYaw : -kLaneChangeYaw, 0.0f);
    signalsOn = right ? SignalsOn::Right : SignalsOn::Left;
}

}  // namespace game
