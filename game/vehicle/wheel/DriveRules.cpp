/*
 * Computes motor and brake torques for one wheel from its place and the car's state. The functions
 * keep no state, so a result depends on the arguments alone. An empty optional means the rule has
 * nothing to say about this wheel, which differs from a torque of zero.
 */
#include "game/vehicle/wheel/DriveRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace game::wheel {

using WheelType = VX_CarControllerV3::WheelType;
using engine::math::clamp;

// The share is per wheel and is not split between left and right: under FWD both front wheels get
// the full engineTorque.
std::optional<float> driveShare(WheelType drivetrain, WheelPlace place, float engineTorque, float biasedRearPercent) {
    switch (drivetrain) {
        case WheelType::FWD:
            if (isFront(place)) return engineTorque;
            break;
        case WheelType::RWD:
            if (isRear(place)) return engineTorque;
            break;
        case WheelType::AWD:
            if (place != WheelPlace::Other) return engineTorque * 0.5f;
            break;
        case WheelType::BIASED:
            // With 1000 N m and 60 percent to the rear, each front wheel gets 400 and each rear
            // wheel 600.
            if (isFront(place)) return engineTorque * (100.0f - biasedRearPercent) / 100.0f;
            if (isRear(place)) return engineTorque * biasedRearPercent / 100.0f;
            break;
    }
    return std::nullopt;
}

AidResult tractionControl(float torque, float forwardSlip, float rpm, float strength, float engineTorque) {
    if (std::abs(rpm) < 100.0f) return {torque, false};
    // With slip 0.5, torque 400 and strength 0.5 the cut is 100, leaving 300. A slip of -0.5 gives
    // -100, which is added and also leaves 300. engineTorque caps the cut in both directions.
    const float cut = forwardSlip * torque * strength;
    if (forwardSlip > 0.25f) return {torque - clamp(cut, 0.0f, engineTorque), true};
    return {torque + clamp(cut, -engineTorque, 0.0f), false};
}

AidResult antiLock(float brake, float forwardSlip, float threshold) {
    // The clamp turns the torque into a weight, so from 1 N m upwards the slip alone decides.
    if (engine::math::clamp01(brake) * std::abs(forwardSlip) >= threshold) return {0.0f, true};
    return {brake, false};
}

std::optional<float> serviceBrake(WheelPlace place, float brakeTorque, float brakePedal, float handbrake) {
    // Past this dead zone the pedal is ignored. A full handbrake on 2000 N m gives each rear wheel
    // 3000.
    if (handbrake > 0.1f) {
        if (isRear(place)) return brakeTorque * 1.5f * handbrake;
        return std::nullopt;
    }
    const float pedal = engine::math::clamp01(brakePedal);
    // At half pedal, 2000 N m gives 1000 at the front and 500 at any other wheel, Other included.
    return isFront(place) ? brakeTorque * pedal : brakeTorque * pedal * 0.5f;
}

std::optional<float> stabilityBrake(WheelPlace place, float brakeTorque, float strength, bool underSteering,
                                    bool overSteering, float frontSlip, float rearSlip) {
    // The sign of the slip picks the side. When understeering with frontSlip 0.4, 2000 N m and
    // strength 0.5, the rear right wheel gets 400 and the rear left gets 0, which is a value and
    // not nothing.
    std::optional<float> out;
    if (underSteering) {
        if (place == WheelPlace::RearLeft) out = brakeTorque * strength * std::max(-frontSlip, 0.0f);
        if (place == WheelPlace::RearRight) out = brakeTorque * strength * std::max(frontSlip, 0.0f);
    }
    if (overSteering) {
        if (place == WheelPlace::FrontLeft) out = brakeTorque * strength * std::max(-rearSlip, 0.0f);
        if (place == WheelPlace::FrontRight) out = brakeTorque * strength * std::max(rearSlip, 0.0f);
    }
    return out;
}

}  // namespace game::wheel
