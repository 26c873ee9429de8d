/*
 * Runs one named drive and turns its outcome into JSON. runDriveTest finds the script in a name
 * table, builds a DriveSession for the car, lets the script drive it and write its own figures,
 * then copies the shifts and final state out of the session. A run that cannot start returns early
 * with the error text set, and toJson uses that text to decide how much to print. The script
 * table, the name list and the error message each spell out the test names, so a new test goes
 * into all three.
 */
#include "content/drive/DriveTest.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "content/drive/DriveScripts.h"
#include "content/drive/DriveSession.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace content::drive {
namespace {

using Script = std::function<void(DriveSession&, DriveReport&)>;

// Built on the first call and then kept, so find() and end() in runDriveTest work on the same map.
const std::map<std::string, Script, std::less<>>& scriptsByName() {
    static const std::map<std::string, Script, std::less<>> table{
        {"accel", scripts::accel},       {"topspeed", scripts::topspeed}, {"brake", scripts::brake},
        {"lanechange", scripts::lanechange}, {"skidpad", scripts::skidpad},
    };
    return table;
}

nlohmann::json orNull(const std::optional<float>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

}  // namespace

// Kept apart from the script table, whose iteration is alphabetical and would put brake second
// instead of third.
const std::vector<std::string>& driveTestNames() {
    static const std::vector<std::string> names{"accel", "topspeed", "brake", "lanechange", "skidpad"};
    return names;
}

DriveReport runDriveTest(int carIndex, const std::string& test) {
    DriveReport report;
    report.test = test;
    const auto script = scriptsByName().find(test);
    if (script == scriptsByName().end()) {
        report.error = "unknown drive test \"" + test + "\" (accel, topspeed, brake, lanechange, skidpad)";
        return report;
    }
    DriveSession session(carIndex);
    report.car = session.carName();
    // Must come before car(), which dereferences a controller pointer that starts out null.
    if (!session.error().empty()) {
        report.error = session.error();
        return report;
    }
    const game::VX_CarControllerV3& car = session.car();
    report.maxspeed = car.maxspeed;
    report.totalGears = car.totalGears;
    report.gearShiftingThreshold = car.gearShiftingThreshold;
    script->second(session, report);
    report.shifts = session.shifts();
    report.finalState = session.finalState();
    return report;
}

std::string toJson(const DriveReport& r) {
    nlohmann::json j;
    j["car"] = r.car;
    j["test"] = r.test;
    // With an error only car, test and error are written, so the untouched defaults are not
    // mistaken for results. An unknown test also leaves car empty.
    if (!r.error.empty()) {
        j["error"] = r.error;
        return j.dump(2);
    }
    j["maxspeed"] = r.maxspeed;
    j["totalGears"] = r.totalGears;
    j["gearShiftingThreshold"] = r.gearShiftingThreshold;
    j["zeroTo100Seconds"] = orNull(r.zeroTo100Seconds);
    j["topSpeedKmh"] = orNull(r.topSpeedKmh);
    j["stopDistance100Meters"] = orNull(r.stopDistance100Meters);
    j["peakLateralG"] = orNull(r.peakLateralG);
    j["laneChangeSpeedKmh"] = orNull(r.laneChangeSpeedKmh);
    j["lateralShiftMeters"] = orNull(r.lateralShiftMeters);
    j["maxYawDegrees"] = orNull(r.maxYawDegrees);
    // An explicit array, so a drive without shifts prints [] where a default json value would
    // print null.
    nlohmann::json shifts = nlohmann::json::array();
    for (const Shift& s : r.shifts)
        shifts.push_back({{"gear", s.gear}, {"speedKmh", s.speedKmh}, {"seconds", s.seconds}});
    j["shifts"] = shifts;
    const FinalState& f = r.finalState;
    j["finalState"] = {{"seconds", f.seconds},
                       {"speedKmh", f.speedKmh},
                       {"gear", f.gear},
                       {"engineRPM", f.engineRPM},
                       {"position", {f.position.x, f.position.y, f.position.z}},
                       {"yawDegrees", f.yawDegrees},
                       {"upright", f.upright},
                       {"engineRunning", f.engineRunning}};
    return j.dump(2);
}

}  // namespace content::drive
