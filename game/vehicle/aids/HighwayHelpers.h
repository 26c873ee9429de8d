#pragma once
// The racing template's braking helper as a figure: the extra deceleration (m/s², along
// world -z) for a car at speedKmh with raw brake 0..1 and the braking-helper strength.
namespace game::aids {

inline float HighwayBrakingDeceleration(float speedKmh, float brake, float brakingHelper) {
    return speedKmh > 25.0f ? 2.0f * brake * brakingHelper : 0.0f;
}

}  // namespace game::aids
