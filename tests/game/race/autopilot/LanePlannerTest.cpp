/*
 * Exercises the lane planner as a plain function call, with no scene or engine running. Each test
 * passes in our own car, the surrounding vehicles, the lane centres, the current lane and the
 * parameters, then checks the lane, sideways target and speed that come back. Our car sits at z =
 * 0, so positive z is ahead, negative z is behind, and a negative speed means oncoming traffic.
 */
#include <gtest/gtest.h>

#include "game/race/autopilot/Autopilot.h"
#include "game/race/autopilot/LanePlanner.h"

using game::autopilot::Plan;
using game::autopilot::plan;
using game::autopilot::PlanParams;
using game::autopilot::Vehicle;

namespace {

const std::vector<float>& lanes() { return game::Autopilot::defaultLanes(); }

// The lane indexes the list of lane centres without a bounds check, so pass only real lanes here
// and in car(). Unless told otherwise we drive at 40 m/s and traffic at 20.
Vehicle me(int lane, float vz = 40.0f) { return Vehicle{lanes()[static_cast<size_t>(lane)], 0.0f, 0.9f, 2.2f, vz}; }
Vehicle car(int lane, float z, float vz = 20.0f) {
    return Vehicle{lanes()[static_cast<size_t>(lane)], z, 0.9f, 2.2f, vz};
}

TEST(LanePlanner, ClearRoadHoldsTheLaneAtCruise) {
    PlanParams p;
    // One car is two lanes away and the other is 30 m behind in the next lane, so neither gives a
    // reason to slow down or move.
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
    // At 33 m/s the gap to the leader, which drives at 30, closes by only 3 m/s. The floor can
    // therefore be held for several seconds before the 30 m are used up.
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
        // The 0.9 is our own half width. The check at full hunting leaves it out and measures from
        // our centre line, so together the two limits allow 0.5 to 1.1 m of air there.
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

TEST(LanePlanner, HuntsOnlyFastEnoughForANearMissToCount) {
    PlanParams p;
    p.hunting = 1.0f;
    // Hunting is fully on, yet a pass at 40 m/s would earn nothing, so the car must stay on its
    // lane centre.
    p.nearMissSpeed = 45.0f;  // above our 40 m/s
    auto out = plan(me(2), {car(3, 6.0f)}, lanes(), 2, p);
    EXPECT_FLOAT_EQ(out.targetX, lanes()[2]);
}

TEST(LanePlanner, TreatsASignallingCarAsInTheLaneItSignalsTowards) {
    PlanParams p;
    Vehicle beside = car(3, 15.0f);
    const Plan plain = plan(me(2, 30.0f), {beside}, lanes(), 2, p);
    EXPECT_EQ(plain.lane, 2);
    EXPECT_FLOAT_EQ(plain.targetSpeed, p.cruiseSpeed) << "it passes a car that keeps its lane";
    // A signal of -1 points towards lower lane numbers, here from lane 3 into lane 2. Changing
    // lane and slowing below 30 m/s are both accepted answers.
    beside.signal = -1;  // towards our lane
    const Plan wary = plan(me(2, 30.0f), {beside}, lanes(), 2, p);
    EXPECT_TRUE(wary.lane != 2 || wary.targetSpeed < 30.0f) << "it neither stays beside nor races past it";
}

TEST(LanePlanner, LeavesALaneWhereAFasterCarClosesFromBehind) {
    PlanParams p;
    p.cruiseSpeed = 10.0f;  // nothing to gain by overtaking the car ahead
    const std::vector<Vehicle> calm{car(1, 60.0f, 10.0f)};
    // The control case: with the leader at our cruise speed the planner stays. Only the car added
    // below, 40 m behind and gaining 20 m/s, two seconds away, makes it leave.
    EXPECT_EQ(plan(me(1, 10.0f), calm, lanes(), 1, p).lane, 1);
    std::vector<Vehicle> closing = calm;
    closing.push_back(car(1, -40.0f, 30.0f));  // traffic does not brake for the player
    EXPECT_NE(plan(me(1, 10.0f), closing, lanes(), 1, p).lane, 1);
}

TEST(LanePlanner, BrakesEarlyForALeaderThatIsAboutToBrake) {
    PlanParams p;
    // Boxed in at the leader's speed: cars beside on both sides.
    std::vector<Vehicle> traffic{car(1, 30.0f, 25.0f), car(0, 0.0f, 25.0f), car(2, 2.0f, 25.0f)};
    auto out = plan(me(1, 25.0f), traffic, lanes(), 1, p);
    EXPECT_EQ(out.lane, 1);
    EXPECT_GE(out.targetSpeed, 25.0f * 0.99f) << "a leader with a clear road ahead keeps going";
    // Stopped 50 m beyond the leader. The leader's own speed is unchanged, so the lower target can
    // only come from looking past it.
    traffic.push_back(car(1, 80.0f, 0.0f));  // the leader will brake hard once it sees this
    out = plan(me(1, 25.0f), traffic, lanes(), 1, p);
    EXPECT_EQ(out.lane, 1);
    EXPECT_LT(out.targetSpeed, 22.0f) << "it brakes before the leader does";
}

TEST(LanePlanner, TakesTheNearerShoulderOnlyPastAJam) {
    struct Case {
        int lane;
        bool wall;
        int expected;
    };
    const int n = static_cast<int>(lanes().size());
    // Results outside the lane range mean the shoulders: -1 is the left one and n the right one,
    // so such a result must not be used as a lane index. With no wall, the car in lane 3 stays
    // there.
    for (const Case c : {Case{3, true, n}, Case{1, true, -1}, Case{0, true, -1}, Case{3, false, 3}}) {
        PlanParams p;
        p.shoulderX = 8.75f;
        std::vector<Vehicle> traffic;
        if (c.wall)
            for (int lane = 0; lane < n; ++lane) traffic.push_back(car(lane, 50.0f, 0.0f));
        const Plan out = plan(me(c.lane, 10.0f), traffic, lanes(), c.lane, p);
        EXPECT_EQ(out.lane, c.expected) << "from lane " << c.lane << (c.wall ? " at a wall of stopped cars" : "");
        if (c.expected == n) {
            EXPECT_FLOAT_EQ(out.targetX, 8.75f);
        }
        // Zero takes the shoulders out of the choice, so the result must be a real lane again and
        // only braking is left at the wall.
        p.shoulderX = 0.0f;
        const Plan lanesOnly = plan(me(c.lane, 10.0f), traffic, lanes(), c.lane, p);
        EXPECT_GE(lanesOnly.lane, 0);
        EXPECT_LT(lanesOnly.lane, n);
        if (c.wall) {
            EXPECT_LT(lanesOnly.targetSpeed, 10.0f) << "without the shoulder it can only brake";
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
