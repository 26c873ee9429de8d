#pragma once
// What a car lamp aims for, given the car's switches and inputs: plain functions, so the
// lamp component only reads the car and applies the answer.
#include "game/vehicle/VX_CarControllerV3.h"

namespace game::lamps {

// A headlight's target. `aim` says whether the beam's reach and cone change too.
struct HeadlightBeam {
    float intensity = 0.0f;
    bool aim = false;
    float range = 0.0f;      // m
    float spotAngle = 0.0f;  // degrees, full cone
    float pitch = 0.0f;      // degrees the lamp is tipped down (the dipped low beam)
};

inline constexpr float kLowBeamRange = 50.0f;
inline constexpr float kHighBeamRange = 200.0f;

// Both beams off: dark. Low beam alone: 0.6, short and wide, dipped by 10 degrees. High beam,
// with or without the low beam: full, long and narrow, level.
HeadlightBeam headlightBeam(bool lowBeamOn, bool highBeamOn);

// Full while braking (brake input 0.1 or more); otherwise a dim tail light with the low beam.
float brakeLightTarget(float brakeInput, bool lowBeamOn);

// Full while the gearbox is in reverse.
float reverseLightTarget(int direction);

// Whether an indicator lamp at this local x blinks for the indicator switch. Lamps with
// x < 0 are on the left, x > 0 on the right; a lamp at x = 0 blinks for either side.
bool indicatorBlinks(VX_CarControllerV3::IndicatorsOn on, float localX);

// One frame of a blinking lamp on the shared indicator timer: on for the first half of
// every second (with one tick at its start), off for the second half. A timer of a second
// or more is restarted, and the lamp blinks as at 0.
struct BlinkStep {
    float target = 0.0f;
    bool playTick = false;  // start the tick (when it is not playing already)
    bool stopTick = false;  // stop a playing tick
    bool resetTimer = false;
};
BlinkStep blinkStep(float indicatorTimer, bool tickPlaying);

// The lamp's intensity one frame later: linear from current towards target by
// frameTime x inertia x 20 (a third of the way per frame at 60 frames per second), never
// past the target.
float fadeIntensity(float current, float target, float frameTime, float inertia);

}  // namespace game::lamps
