#include <gtest/gtest.h>

#include "game/race/autopilot/Autopilot.h"
#include "game/race/autopilot/LanePlanner.h"

using game::autopilot::plan;
using game::autopilot::PlanParams;
using game::autopilot::Vehicle;

namespace {

const std::vector<float>& lanes() { return game::Autopilot::defaultLanes(); }

Vehicle me(int lane, float vz = 40.0f) { return Vehicle{lanes()[static_cast<size_t>(lane)], 0.0f, 0.9f, 2.2f, vz}; }
Vehicle car(int lane, float z, float vz = 20.0f) {
    return Vehicle{lanes()[static_cast<size_t>(lane)], z, 0.9f, 2.2f, vz};
}

TEST(LanePlanner, ClearRoadHoldsTheLaneAtCruise) {
    PlanParams p;
    auto out = plan(me(2), {car(0, 40.0f), car(3, -30.0f)}, lanes(), 2, p);
    EXPECT_EQ(out.lane, 2);
    EXPECT_FLOAT_EQ(out.targetX, lanes()[2]);
    EXPECT_FLOAT_EQ(out.targetSpeed, p.cruiseSpeed);
}

TEST(LanePlanner, OvertakesASlowerCarWhereANeighbourIsFree) {
    PlanParams p;
    // Closing at 20 m/s on a car 60 m ahead: 3 s, inside twice the headway.
    auto out = plan(me(1), {car(1, 60.0f), car(0, 5.0f)}, lanes(), 1, p);
    EXPECT_EQ(out.lane, 2) << "the left neighbour has a car beside us";
}

TEST(LanePlanner, BrakesWhenBoxedInButKeepsItsFloorWhileThatStaysClear) {
    PlanParams p;
    // A slower car ahead and cars beside on both sides: no way round.
    std::vector<Vehicle> traffic{car(1, 30.0f, 30.0f), car(0, 2.0f, 40.0f), car(2, -3.0f, 40.0f)};
    auto out = plan(me(1), traffic, lanes(), 1, p);
    EXPECT_EQ(out.lane, 1);
    EXPECT_LT(out.targetSpeed, 40.0f) << "it slows behind the leader";
    p.minimumSpeed = 33.0f;
    out = plan(me(1), traffic, lanes(), 1, p);
    EXPECT_GE(out.targetSpeed, 33.0f) << "a bomb car slows no more than it must";
    EXPECT_EQ(out.lane, 1);
}

TEST(LanePlanner, HuntingSitsCloseBesideTrafficItPasses) {
    PlanParams p;
    const Vehicle passing = car(3, 6.0f);
    for (float hunting : {0.0f, 0.5f, 1.0f}) {
        p.hunting = hunting;
        auto out = plan(me(2), {passing}, lanes(), 2, p);
        const float gap = std::abs(passing.x - out.targetX) - passing.halfWidth - 0.9f;  // air between the bodies
        if (hunting == 0.0f) {
            EXPECT_FLOAT_EQ(out.targetX, lanes()[2]);
        } else {
            EXPECT_GT(out.targetX, lanes()[2]) << "towards the car on the right";
            EXPECT_GE(gap, 0.5f) << hunting;
        }
        if (hunting == 1.0f) {
            EXPECT_LT(std::abs(passing.x - out.targetX) - passing.halfWidth, 2.0f) << "its side within the side ray";
        }
    }
}

TEST(LanePlanner, OncomingTrafficMakesALaneWorse) {
    PlanParams p;
    // Our lane has a slow car; the left lane is clear of cars beside us but has an oncoming one.
    auto out = plan(me(1), {car(1, 70.0f, 20.0f), car(0, 150.0f, -25.0f)}, lanes(), 1, p);
    EXPECT_EQ(out.lane, 2);
}

}  // namespace
