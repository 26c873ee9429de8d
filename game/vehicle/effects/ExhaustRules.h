#pragma once
// When an exhaust smokes and when it backfires: plain functions the exhaust component
// applies to its particle systems.
namespace game::exhaust {

// Smoke for a running engine: none at 150 km/h or more; a thin idle puff with the throttle
// closed (0.05 or less), a thick cloud otherwise.
struct Smoke {
    bool on = false;
    float rate = 0.0f;        // particles per second
    float startSpeed = 0.0f;  // m/s
    float startSize = 0.0f;   // m
};
Smoke smokeFor(float speedKmh, float gasInput);

// What the flame rule reads from the car.
struct FlameInputs {
    bool useExhaustFlame = false;
    float engineRPM = 0.0f;
    float gasInput = 0.0f;
    float boostInput = 1.0f;
    bool previewFlames = false;
};

// A throttle of 0.25 or more ends any burst: the next lift starts a new one.
bool resetsBurst(float gasInput);
// Flames burn while lifting (throttle 0.25 or less) between 5,000 and 5,500 rpm for the
// first half second of a burst, whenever boosting (boost input 1.5 or more), or always when
// previewing.
bool flamesBurn(const FlameInputs& in, float burstSeconds);
// Boosting flames take the boost colour.
bool boosting(float boostInput);

}  // namespace game::exhaust
