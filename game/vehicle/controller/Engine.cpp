// The engine step: speed, the speed-dependent steer angle, rest detection, engine
// revolutions from wheel speed, clutch and throttle, and reverse permission; the rev
// limiter and the over-torque rule.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {
namespace {

using engine::math::clamp;
using engine::math::clamp01;
using engine::math::lerp;

// A missing wheel adds 0 to the sum.
float rimSpeed(const engine::Handle<VX_WheelCollider>& wheel) { return wheel ? wheel->wheelRPMToSpeed : 0.0f; }

}  // namespace

// This is a sum of two wheels, not a mean; Clutch and EngineStep halve it themselves.
float VX_CarControllerV3::SumWheelSpeed(bool front) const {
    return front ? rimSpeed(FrontLeftWheelCollider) + rimSpeed(FrontRightWheelCollider)
                 : rimSpeed(RearLeftWheelCollider) + rimSpeed(RearRightWheelCollider);
}

float VX_CarControllerV3::frontLeftSteerAngle() const {
    if (!FrontLeftWheelCollider) return 0.0f;
    engine::WheelCollider* wheel = FrontLeftWheelCollider->wheelCollider();
    return wheel ? wheel->steerAngle() : 0.0f;
}

void VX_CarControllerV3::EngineStep() {
    const glm::vec3 velocity = rigid ? rigid->velocity() : glm::vec3(0.0f);
    const glm::vec3 angularVelocity = rigid ? rigid->angularVelocity() : glm::vec3(0.0f);
    const float step = time().fixedDeltaTime();

    // The speed in km/h comes first because the steer angle below and the reverse check at the end
    // use this step's value. Without a body it is 0.
    speed = glm::length(velocity) * 3.6f;
    // With 40 degrees at rest and 15 at 100 km/h, a speed of 50 gives 27.5.
    steerAngle = lerp(orgSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed);
    sleepingRigid = glm::length(velocity) < 0.01f && std::abs(steerInput) < 0.01f && std::abs(_gasInput()) < 0.01f &&
                    glm::length(angularVelocity) < 0.01f;

    // Every drive type other than FWD takes its revolutions from the rear axle.
    const float w = SumWheelSpeed(_wheelTypeChoise == WheelType::FWD);
    const size_t gear = static_cast<size_t>(clamp(currentGear, 0, static_cast<int>(maxSpeedForGear.size()) - 1));
    const float gearTop = maxSpeedForGear.empty() ? 0.0f : maxSpeedForGear[gear];
    // A gear with no top speed (maxspeed 0) has no speed share: the wheels add nothing.
    const float k = gearTop > 0.0f
                        ? lerp(0.0f, 1.0f, (1.0f - clutchInput) * (w * static_cast<float>(direction) * 0.5f) / gearTop)
                        : 0.0f;
    // The clutch divides the revs between wheels and throttle. With clutch 0.2, a wheel sum of
    // 100, gear top 100 and forward drive, k is 0.8 * 50 / 100 = 0.4; throttle 0.5 adds 0.1, so t
    // is 0.5 without idle input.
    const float t = clamp01(k + _gasInput() * clutchInput + idleInput);

    // The 10 percent above maxEngineRPM lets the revs reach the limiter's cut-off at 1.05.
    const float top = maxEngineRPM * 1.1f;
    // The raw value moves by at most engineInertia * 100 rpm per call. Multiplying by fuelInput
    // last drops it to 0 at once when the engine is killed.
    rawEngineRPM = clamp(engine::math::moveTowards(rawEngineRPM, top * t, engineInertia * 100.0f), 0.0f, top) * fuelInput;
    // The displayed revs follow faster as they climb: at a 0.02 s step the share is 0.1 near zero
    // and 1 at maxEngineRPM.
    const float follow = lerp(step * 5.0f, step * 50.0f, maxEngineRPM > 0.0f ? rawEngineRPM / maxEngineRPM : 0.0f);
    engineRPM = lerp(engineRPM, rawEngineRPM, follow);

    const float forwardVelocity = transform().inverseTransformDirection(velocity).z;
    // When neither case holds, the earlier permission stays, so it does not flicker while the car
    // brakes to a halt.
    if (autoReverse() || (_brakeInput() < 0.1f && speed < 5.0f))
        canGoReverseNow = true;
    else if (_brakeInput() > 0.0f && forwardVelocity > 1.0f)
        canGoReverseNow = false;
}

void VX_CarControllerV3::RevLimiter() {
    if (!useRevLimiter) {
        cutGas = false;
        return;
    }
    // Two thresholds keep the cut from chattering: with a maximum of 7000 the throttle is cut at
    // 7350 and returns below 7000. Clutch also opens fully while cutGas is set.
    if (engineRPM >= maxEngineRPM * 1.05f)
        cutGas = true;
    else if (engineRPM < maxEngineRPM)
        cutGas = false;
}

// A stopped engine counts as over the limit whatever the speed.
bool VX_CarControllerV3::OverTorque() const { return speed > maxspeed || !engineRunning; }

}  // namespace game
