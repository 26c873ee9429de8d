// The clutch step: idle and creep throttle, the launch slip in first gear, an open
// clutch during gear changes, and a fully open clutch for the limiter, handbrake and
// neutral.
#include <cmath>

#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

using engine::math::clamp01;
using engine::math::lerp;

void VX_CarControllerV3::Clutch() {
    const float step = time().fixedDeltaTime();
    if (engineRunning) {
        idleInput = lerp(1.0f, 0.0f, engineRPM / minEngineRPM);
        // Without a minimum speed there is no creep zone (and no division by zero).
        minGasInput = minimumSpeed > 0.0f ? clamp01(lerp(3.0f, 0.0f, speed / minimumSpeed)) : 0.0f;
    } else {
        idleInput = 0.0f;
        minGasInput = 0.0f;
    }

    float target = 0.0f;
    if (currentGear == 0) {
        if (useClutchMarginAtFirstGear && launched < 0.25f) {
            target = 1.0f;
        } else {
            const float r = SumWheelSpeed(false) * 0.5f;
            const float firstUpShift = targetSpeedForGear.empty() ? 0.0f : targetSpeedForGear[0];
            // A single-gear car has no up-shift speed: the launch slip then stays at clutchInertia.
            const float m = firstUpShift > 0.0f ? lerp(clutchInertia, 0.0f, r / firstUpShift) : clutchInertia;
            target = lerp(1.0f, m, std::abs(_gasInput()));
        }
    } else {
        target = changingGear ? 1.0f : 0.0f;
    }

    clutchInput = lerp(clutchInput, target, step * 5.0f);
    if (cutGas || handbrakeInput >= 0.1f) clutchInput = 1.0f;
    if (NGear) clutchInput = 1.0f;
    clutchInput = clamp01(clutchInput);
}

}  // namespace game
