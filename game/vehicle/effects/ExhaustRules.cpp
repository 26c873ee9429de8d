/*
 * Decides smoke and flames from the values passed in and keeps no state, so the burst time has to
 * be counted by the caller.
 */
#include "game/vehicle/effects/ExhaustRules.h"

namespace game::exhaust {

Smoke smokeFor(float speedKmh, float gasInput) {
    if (speedKmh >= 150.0f) return {};
    if (gasInput <= 0.05f) return {true, 5.0f, 0.5f, 2.5f};
    return {true, 50.0f, 2.5f, 5.0f};
}

bool resetsBurst(float gasInput) { return gasInput >= 0.25f; }

bool boosting(float boostInput) { return boostInput >= 1.5f; }

bool flamesBurn(const FlameInputs& in, float burstSeconds) {
    // At 5,200 rpm with a throttle of 0.1, flames burn 0.3 s into a burst but not at 0.6 s, unless
    // boosting or previewing.
    const bool lifting = in.useExhaustFlame && in.engineRPM >= 5000.0f && in.engineRPM <= 5500.0f &&
                         in.gasInput <= 0.25f && burstSeconds <= 0.5f;
    return lifting || boosting(in.boostInput) || in.previewFlames;
}

}  // namespace game::exhaust
