#pragma once
// What the traffic around the car may do over the next few seconds, as a careful driver
// reckons it. Each vehicle gets an envelope: how far along the road it may be at the
// latest (it brakes hard once it closes on the vehicle ahead) and at the earliest (a
// vehicle held back by brake lights may pull away again), and the width of road it
// covers (a vehicle signalling covers the lane it signals towards as well).
//
// The traffic rules behind it: a vehicle slows once another one is within about three of
// its own lengths ahead, to a crawl, and stays slow for a while; it does not see the
// player's car at all.
#include <array>
#include <vector>

#include "game/race/autopilot/RoadUser.h"

namespace game::autopilot {

inline constexpr float kForecastStep = 0.25f;  // s
inline constexpr int kForecastSteps = 16;      // 4 s ahead

struct Track {
    // Sideways: the road its body covers at each step, and all it may cover over the
    // horizon (the whole lane it signals towards).
    std::array<float, kForecastSteps + 1> xMin{}, xMax{};
    float reachMin = 0.0f, reachMax = 0.0f;  // m
    float halfLength = 0.0f;
    // Centre along the road and speed at each step, when it brakes (slow) and when it
    // pulls away (fast); index 0 is now.
    std::array<float, kForecastSteps + 1> zSlow{}, zFast{}, vSlow{}, vFast{};
};

// `lanes`: lane centres by increasing x (for the lane a signalling vehicle heads for).
std::vector<Track> forecast(const std::vector<Vehicle>& traffic, const std::vector<float>& lanes);

}  // namespace game::autopilot
