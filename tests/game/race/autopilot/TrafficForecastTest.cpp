/*
 * Checks the predicted envelope of where nearby vehicles may be over the next few steps. One test
 * spawns real traffic cars, reduces each to what a driver could observe, takes a single forecast
 * and then runs the simulation in forecast-sized slices, comparing live positions with the entry
 * of the same index. The other tests pass hand-built vehicles and compare the result with
 * constant-speed arithmetic. Tracks come back in the order the vehicles went in, so the indices in
 * the checks follow the argument lists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/race/autopilot/TrafficForecast.h"
#include "game/race/traffic/TrafficWorld.h"

namespace traffictest {
namespace {

using game::autopilot::forecast;
using game::autopilot::kForecastStep;
using game::autopilot::kForecastSteps;
using game::autopilot::Track;
using game::autopilot::Vehicle;

const std::vector<float> kLanes{-2.0f, 2.0f, 6.0f};

// What a driver behind the wheel sees of a traffic vehicle.
Vehicle seen(const BL_TrafficCar& car) {
    Vehicle v;
    const engine::Bounds b = car.bodyCollider->bounds();
    v.x = b.center().x;
    v.z = b.center().z;
    v.halfWidth = b.extents().x;
    v.halfLength = b.extents().z;
    v.vz = car.rigid->velocity().z;
    v.vx = car.rigid->velocity().x;
    v.braking = car.brakingOn;
    v.hazard = car.signalsOn == BL_TrafficCar::SignalsOn::All;
    // With all signals on, neither side matches, so the signal stays 0 and hazard alone carries
    // that state.
    v.signal = car.signalsOn == BL_TrafficCar::SignalsOn::Left ? -1 : car.signalsOn == BL_TrafficCar::SignalsOn::Right ? 1 : 0;
    return v;
}

struct Forecast : TrafficWorld {};

// The envelope is checked against the real traffic rules: a vehicle closing on a stopped
// one brakes hard once it sees it, and the forecast made before that must contain where
// it really goes, as must the forecast for the stopped one.
TEST_F(Forecast, ContainsAVehicleThatBrakesForTheStoppedOneAhead) {
    load();
    race->gameStarted = true;
    for (float gap : {75.0f, 95.0f, 140.0f}) {
        BL_TrafficCar& follower = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
        BL_TrafficCar& stopped = spawn("Test_Parked", {2.0f, 0.0f, gap}, 0.0f, 1);
        run(2.5f);  // up to speed, before it sees the stopped vehicle
        // The forecast has to be made while the follower still drives freely; from a car already
        // braking, it would not show that the envelope allows for braking yet to come.
        ASSERT_FALSE(follower.brakingOn) << gap;
        const std::vector<Track> tracks = forecast({seen(follower), seen(stopped)}, kLanes);
        bool braked = false;
        // Entry 0 is the moment of the forecast, so the comparison starts at 1, after one step of
        // simulated time.
        for (int k = 1; k <= kForecastSteps; ++k) {
            run(kForecastStep);
            const float z = follower.bodyCollider->bounds().center().z;
            const Track& t = tracks[0];
            EXPECT_GE(z, t.zSlow[static_cast<size_t>(k)] - 1.0f) << "gap " << gap << " step " << k;
            EXPECT_LE(z, t.zFast[static_cast<size_t>(k)] + 1.0f) << "gap " << gap << " step " << k;
            const float stoppedZ = stopped.bodyCollider->bounds().center().z;
            EXPECT_NEAR(stoppedZ, tracks[1].zSlow[static_cast<size_t>(k)], 0.5f);
            // Latched, because the follower may have released the brakes again by the last step.
            braked = braked || follower.brakingOn;
        }
        // At 140 m braking within the horizon is not required, so only the envelope is checked
        // there.
        if (gap < 120.0f) {
            EXPECT_TRUE(braked) << "the case tests the braking " << gap;
        }
        // The next gap spawns its pair in the same lane from the same start, so this pair must be
        // out of the way.
        follower.object().setActive(false);
        stopped.object().setActive(false);
    }
}

TEST(TrafficForecast, AFreeVehicleHoldsItsSpeedAndAHeldBackOneMayPullAway) {
    // Values are x, z, half width, half length and speed along z.
    Vehicle free{2.0f, 0.0f, 0.9f, 2.2f, 20.0f};
    Vehicle held = free;
    held.x = -2.0f;
    held.vz = 4.0f;
    held.braking = true;  // nothing in sight any more, but still slow
    // Same speed and braking as the held vehicle, so the one placed 10 m ahead of it accounts for
    // the different result.
    Vehicle stillHeld = held;
    stillHeld.x = 6.0f;
    Vehicle ahead{6.0f, 10.0f, 0.9f, 2.2f, 4.0f};
    const auto tracks = forecast({free, held, stillHeld, ahead}, kLanes);
    const size_t end = kForecastSteps;
    const float horizon = kForecastSteps * kForecastStep;
    EXPECT_NEAR(tracks[0].zSlow[end], 20.0f * horizon, 0.01f);
    EXPECT_GT(tracks[0].zFast[end], 20.0f * horizon) << "it may still be settling on a speed";
    EXPECT_LT(tracks[0].zFast[end], 23.0f * horizon);
    EXPECT_NEAR(tracks[1].zSlow[end], 4.0f * horizon, 0.01f);
    EXPECT_GT(tracks[1].vFast[end], 20.0f) << "the next forgetting of what was ahead lets it go";
    EXPECT_LT(tracks[2].vFast[end], 5.0f) << "the vehicle in sight keeps it slow";
}

TEST(TrafficForecast, ASignallingVehicleCoversTheLaneItHeadsForAndACrashedOneStops) {
    Vehicle changing{2.0f, 0.0f, 0.9f, 2.2f, 20.0f};
    changing.signal = 1;
    Vehicle crashed{-2.0f, 0.0f, 0.9f, 2.2f, 10.0f};
    crashed.hazard = true;
    const auto tracks = forecast({changing, crashed}, kLanes);
    const size_t end = kForecastSteps;
    EXPECT_FLOAT_EQ(tracks[0].reachMin, 2.0f - 0.9f);
    EXPECT_FLOAT_EQ(tracks[0].reachMax, 6.0f + 0.9f) << "the whole lane to its right";
    EXPECT_FLOAT_EQ(tracks[0].xMin[0], 2.0f - 0.9f);
    // x = 4 is halfway between the two lanes: even the left edge of the body must have passed it.
    EXPECT_GT(tracks[0].xMin[end], 4.0f) << "its body well on the way by the end";
    EXPECT_LE(tracks[0].xMax[end], 6.0f + 0.9f + 1e-4f) << "and not beyond the lane";
    EXPECT_LT(tracks[1].vFast[end], 0.3f * 10.0f);
    EXPECT_LT(tracks[1].zFast[end], 10.0f * kForecastSteps * kForecastStep * 0.5f);
    EXPECT_GT(tracks[1].xMax[0] - tracks[1].xMin[0], 2.0f * 0.9f) << "it may be turned across its lane";
}

TEST(TrafficForecast, OncomingTrafficRunsTowardsMinusZ) {
    Vehicle oncoming{-2.0f, 100.0f, 0.9f, 2.2f, -20.0f};
    Vehicle stoppedBehindIt{-2.0f, 60.0f, 0.9f, 2.2f, 0.0f};  // ahead of it, as it drives
    const auto tracks = forecast({oncoming}, kLanes);
    const float horizon = kForecastSteps * kForecastStep;
    // zFast stays the larger z whatever the direction, so for oncoming traffic it marks the least
    // progress and zSlow the most.
    EXPECT_NEAR(tracks[0].zFast[kForecastSteps], 100.0f - 20.0f * horizon, 0.01f) << "holding its speed";
    EXPECT_LT(tracks[0].zSlow[kForecastSteps], 100.0f - 20.0f * horizon) << "or a little faster";
    const auto closing = forecast({oncoming, stoppedBehindIt}, kLanes);
    EXPECT_GT(closing[0].zFast[kForecastSteps], tracks[0].zFast[kForecastSteps] + 5.0f)
        << "it brakes for what is in its way";
}

}  // namespace
}  // namespace traffictest
