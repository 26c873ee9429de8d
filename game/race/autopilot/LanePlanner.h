#pragma once
// The autopilot's road sense: given the car, the traffic around it and the lanes, which
// lane to be in, where in it to sit (close beside traffic it passes, for near misses)
// and how fast to go. A pure function, so its choices can be tested on paper cases.
#include <vector>

namespace game::autopilot {

// A vehicle on the road, seen from above: centre, half sizes and speed along +z (m/s;
// negative for oncoming traffic).
struct Vehicle {
    float x = 0.0f;
    float z = 0.0f;
    float halfWidth = 0.9f;
    float halfLength = 2.2f;
    float vz = 0.0f;
};

struct PlanParams {
    float cruiseSpeed = 40.0f;     // m/s wanted on a clear road
    float minimumSpeed = 0.0f;     // m/s the driver will not slow below to follow (bomb mode)
    float headway = 2.5f;          // s of free road wanted ahead in the lane
    float hunting = 0.0f;          // 0..1: how close to pass beside traffic (1: about 0.6 m of air)
    float laneChangeGain = 0.75f;  // s of extra headway another lane must offer
    float deceleration = 5.0f;     // m/s² it plans to brake at for traffic ahead
};

struct Plan {
    int lane = 0;
    float targetX = 0.0f;
    float targetSpeed = 0.0f;  // m/s
};

// `lanes` are lane centres by increasing x; `currentLane` is the lane the driver holds now.
Plan plan(const Vehicle& self, const std::vector<Vehicle>& traffic, const std::vector<float>& lanes, int currentLane,
          const PlanParams& params);

}  // namespace game::autopilot
