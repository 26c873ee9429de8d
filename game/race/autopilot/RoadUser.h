#pragma once
// A vehicle on the road as the autopilot sees it from the driver's seat: where it is,
// how big and how fast, and what its lamps say (turn signals, hazard lights, brake lights).
namespace game::autopilot {

struct Vehicle {
    float x = 0.0f;           // m, centre
    float z = 0.0f;           // m, centre
    float halfWidth = 0.9f;   // m
    float halfLength = 2.2f;  // m
    float vz = 0.0f;          // m/s along +z; negative for oncoming traffic
    float vx = 0.0f;          // m/s sideways, + to the right
    int signal = 0;           // turn signal: -1 left, +1 right, 0 none
    bool hazard = false;      // hazard lights: it has crashed and is coming to a stop
    bool braking = false;     // brake lights: it is holding back behind something
};

}  // namespace game::autopilot
