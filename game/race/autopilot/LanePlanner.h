#pragma once
// The autopilot's road sense: given the car, the traffic around it and the lanes, which
// lane to be in, where in it to sit (close beside traffic it passes, for near misses)
// and how fast to go. A pure function, so its choices can be tested on paper cases.
//
// It imagines driving towards each lane within one of its own at a few steady
// accelerations for some seconds, against what the traffic may do meanwhile (see
// TrafficForecast), and takes the future that stays clear, then the one that ends
// fastest with room to stop behind what is ahead and no faster vehicle closing behind.
#include <vector>

#include "game/race/autopilot/RoadUser.h"

namespace game::autopilot {

struct PlanParams {
    float cruiseSpeed = 40.0f;    // m/s wanted on a clear road
    float minimumSpeed = 0.0f;    // m/s the driver will not slow below to follow (bomb mode)
    float headway = 2.5f;         // s of free road wanted ahead in the lane
    float hunting = 0.0f;         // 0..1: how close to pass beside traffic (1: about 0.6 m of air)
    float nearMissSpeed = 0.0f;   // m/s: passing close only pays above this speed
    float deceleration = 10.0f;   // m/s² it counts on braking at
    float acceleration = 3.0f;    // m/s² it counts on gaining on a clear road
    float crawlSpeed = 2.0f;      // m/s it never plans to go below (a stopped car is put back on the road)
    float shoulderX = 0.0f;       // m: centre of the hard shoulders at +-shoulderX; 0: keep off them
    float shoulderSpeed = 27.0f;  // m/s at most on a hard shoulder: a way past a jam, not a racing lane
    float jamSpeed = 18.0f;       // m/s: lanes that allow no more than this are jammed (the shoulder opens)
};

struct Plan {
    int lane = 0;               // index into the lanes; -1 and lanes.size() are the hard shoulders
    float targetX = 0.0f;       // m
    float targetSpeed = 0.0f;   // m/s
    float acceleration = 0.0f;  // m/s², the one the chosen future was imagined with
    bool clear = true;          // that future stays clear of the traffic
};

// `lanes` are lane centres by increasing x; `currentLane` is the lane the driver holds now.
Plan plan(const Vehicle& self, const std::vector<Vehicle>& traffic, const std::vector<float>& lanes, int currentLane,
          const PlanParams& params);

}  // namespace game::autopilot
