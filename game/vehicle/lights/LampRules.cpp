#include "game/vehicle/lights/LampRules.h"

#include "engine/core/Math.h"

namespace game::lamps {

HeadlightBeam headlightBeam(bool lowBeamOn, bool highBeamOn) {
    if (highBeamOn) return {1.0f, true, kHighBeamRange, 45.0f, 0.0f};
    if (lowBeamOn) return {0.6f, true, kLowBeamRange, 90.0f, 10.0f};
    return {};
}

float brakeLightTarget(float brakeInput, bool lowBeamOn) {
    if (brakeInput >= 0.1f) return 1.0f;
    return lowBeamOn ? 0.3f : 0.0f;
}

float reverseLightTarget(int direction) { return direction == -1 ? 1.0f : 0.0f; }

bool indicatorBlinks(VX_CarControllerV3::IndicatorsOn on, float localX) {
    using On = VX_CarControllerV3::IndicatorsOn;
    switch (on) {
        case On::Off: return false;
        case On::Right: return !(localX < 0.0f);
        case On::Left: return !(localX > 0.0f);
        case On::All: return true;
    }
    return false;
}

// A lamp that finds the cycle over restarts it and already blinks in the new cycle, so the
// car's other indicators, which read the timer after it in the same frame, stay in step.
BlinkStep blinkStep(float indicatorTimer, bool tickPlaying) {
    BlinkStep s;
    s.resetTimer = indicatorTimer >= 1.0f;
    const float t = s.resetTimer ? 0.0f : indicatorTimer;
    if (t >= 0.5f) {
        s.target = 0.0f;
        s.stopTick = tickPlaying;
    } else {
        s.target = 1.0f;
        s.playTick = !tickPlaying && t <= 0.05f;
    }
    return s;
}

float fadeIntensity(float current, float target, float frameTime, float inertia) {
    return engine::math::lerp(current, target, frameTime * inertia * 20.0f);
}

}  // namespace game::lamps
