#pragma once
// Scripted drives of a catalogue car on a flat asphalt test track, run headlessly at the
// physics step, for tuning and checking the cars' figures:
//
//   accel      full throttle from a standstill: 0-100 km/h time and the gear shifts
//   topspeed   full throttle until the speed stops rising: top speed and the gear shifts
//   brake      full throttle to 100 km/h, then full brake to a stop: the stopping distance
//   lanechange one lane change (3.5 m) at 200 km/h, or at 95 % of a slower car's top speed
//   skidpad    full steering lock at a held 60 km/h: the peak sideways acceleration
//
// Each run builds a fresh engine with its own scene. Gears in the report count from 1
// (first gear); reverse is -1.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content::drive {

struct Shift {
    int gear = 0;           // the gear engaged, 1 = first
    float speedKmh = 0.0f;  // speed when it engaged
    float seconds = 0.0f;   // since the test's inputs began
};

struct FinalState {
    float seconds = 0.0f;      // length of the drive
    float speedKmh = 0.0f;
    int gear = 0;              // 1 = first, -1 reverse
    float engineRPM = 0.0f;
    glm::vec3 position{0.0f};  // m, world
    float yawDegrees = 0.0f;   // heading off the track's +z, -180..180, positive to the right
    bool upright = true;       // the car's roof points up
    bool engineRunning = false;
};

struct DriveReport {
    std::string car;   // the template name
    std::string test;
    std::string error;  // empty when the drive ran
    float maxspeed = 0.0f;  // km/h, the controller's
    int totalGears = 0;
    float gearShiftingThreshold = 0.0f;
    std::optional<float> zeroTo100Seconds;       // s
    std::optional<float> topSpeedKmh;            // km/h
    std::optional<float> stopDistance100Meters;  // m from full brake at 100 km/h to a stop
    std::optional<float> peakLateralG;           // sideways acceleration / 9.81, smoothed over 0.1 s
    // Lane change only.
    std::optional<float> laneChangeSpeedKmh;    // speed when the steering began
    std::optional<float> lateralShiftMeters;    // sideways travel over the manoeuvre
    std::optional<float> maxYawDegrees;         // largest heading change during it
    std::vector<Shift> shifts;
    FinalState finalState;
};

// The test names, in the order above.
const std::vector<std::string>& driveTestNames();

// Drives catalogue car carIndex (BL_PlayerCars order) through the named test. An unknown car
// or test gives a report carrying only the error.
DriveReport runDriveTest(int carIndex, const std::string& test);

// The report as one JSON object; figures a test does not measure are null.
std::string toJson(const DriveReport& report);

}  // namespace content::drive
