#pragma once
// How close a traffic vehicle comes to the one ahead before it stands still: 10 m, centre to
// centre, which leaves cars a few metres apart. Two long vehicles (a lorry behind a bus) are
// longer than that together, so they keep their bumpers a little apart instead of running
// into each other and becoming wrecks. The traffic drives by this and the autopilot's
// forecast reckons with it.
#include <algorithm>

namespace game::traffic {

inline constexpr float kStandstillGap = 10.0f;   // m, centre to centre
inline constexpr float kBumperClearance = 1.5f;  // m left between long vehicles

// halfLength and aheadHalfLength: half the body lengths of the vehicle and of the one ahead
// (0 when none is seen).
inline float standstillGap(float halfLength, float aheadHalfLength) {
    return std::max(kStandstillGap, halfLength + aheadHalfLength + kBumperClearance);
}

}  // namespace game::traffic
