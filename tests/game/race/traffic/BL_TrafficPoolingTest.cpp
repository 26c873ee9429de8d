/*
 * Drives the traffic pool through a small world: the first frame creates the cars, and once
 * gameStarted is set later frames recycle them around the main camera. A test loads a mix, steps
 * once so that the pool exists, then moves the camera or cars by hand and steps again, or calls
 * ReAlignTraffic or CheckIfClipping directly. Each load builds a new pool, so references to cars
 * have to be fetched again after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/race/traffic/TrafficWorld.h"

namespace traffictest {
namespace {

using Entry = BL_TrafficPooling::TrafficCars;
using TrafficPool = TrafficWorld;

WorldOptions withMix(std::vector<Entry> mix, std::vector<float> lanes = {-2.0f, 2.0f, 6.0f}) {
    WorldOptions o;
    o.mix = std::move(mix);
    o.lanes = std::move(lanes);
    return o;
}

bool isWhole(float v) { return v == std::round(v); }

// The entries ask for 3 + 2 + 2 = 7 cars, but the two of the unknown template are left out without
// a gap and with a single error, so indexes 0 to 2 are Test_Car and 3 to 4 are Test_Long.
TEST_F(TrafficPool, HoldsExactlyTheSumOfFrequencesCreatedInEntryOrderAndParked) {
    engine::LogCapture log;
    load(withMix({{{"Test_Car"}, 3}, {{"No_Such_Template"}, 2}, {{"Test_Long"}, 2}}));
    EXPECT_TRUE(pool->_trafficCars.empty()) << "the pool is made on the first frame";
    step();
    ASSERT_EQ(pool->_trafficCars.size(), 5u);
    const char* expected[5] = {"Test_Car", "Test_Car", "Test_Car", "Test_Long", "Test_Long"};
    for (size_t i = 0; i < 5; ++i) {
        BL_TrafficCar* car = pool->_trafficCars[i].get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->object().name(), expected[i]) << i;
        EXPECT_FALSE(car->object().activeSelf());
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("No_Such_Template"));

    run(2.0f);  // the race has not started: nothing is placed
    for (const auto& car : pool->_trafficCars) {
        EXPECT_FALSE(car->object().activeSelf());
        EXPECT_EQ(car->transform().position(), glm::vec3(0.0f));
    }
}

TEST_F(TrafficPool, WithoutAMainCameraItSaysSoOnceAndPlacesNothing) {
    WorldOptions options = withMix({{{"Test_Car"}, 2}});
    options.withCamera = false;
    engine::LogCapture log;
    load(options);
    step();
    race->gameStarted = true;
    // Fifty frames of 0.02 s: a message logged per frame would show up as a count above one.
    run(1.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("main camera"));
    for (const auto& car : pool->_trafficCars) EXPECT_FALSE(car->object().activeSelf());
}

TEST_F(TrafficPool, RecyclesOnlyVehiclesOutsideTheWindowFrom15BehindTo325Ahead) {
    struct Case {
        float offset;  // m from the camera along the road
        bool active;
        bool recycled;
    };
    constexpr float kCameraZ = 1000.0f;
    // Both limits are inclusive: -15 and 325 stay put, and a little beyond either is recycled,
    // whether the car was active or parked. The parked case at 0 shows that being parked is no
    // reason to be placed again.
    for (Case c : {Case{-15.0f, true, false}, Case{-15.1f, true, true}, Case{-15.1f, false, true},
                   Case{0.0f, false, false}, Case{325.0f, true, false}, Case{325.5f, true, true},
                   Case{325.5f, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.offset << (c.active ? " active" : " parked"));
        load(withMix({{{"Test_Parked"}, 1}}));
        camera()->transform().setPosition({0.0f, 3.0f, kCameraZ});
        step();
        BL_TrafficCar& car = *pool->_trafficCars.at(0);
        car.object().setActive(c.active);
        car.transform().setPosition({2.0f, 0.0f, kCameraZ + c.offset});
        race->gameStarted = true;
        step();
        const float z = car.transform().position().z;
        if (c.recycled) {
            EXPECT_TRUE(car.object().activeSelf());
            EXPECT_GE(z - kCameraZ, 100.0f);
            EXPECT_LE(z - kCameraZ, 299.0f);
        } else {
            EXPECT_EQ(car.object().activeSelf(), c.active);
            EXPECT_FLOAT_EQ(z, kCameraZ + c.offset);
        }
    }
}

TEST_F(TrafficPool, PlacesInARandomLaneBetween100And299AheadAndNeverRecyclesAFreshPlacement) {
    const std::vector<float> lanes{-6.0f, -2.0f, 2.0f, 6.0f};
    load(withMix({{{"Test_Parked"}, 1}}, lanes));
    step();
    race->gameStarted = true;
    BL_TrafficCar& car = *pool->_trafficCars.at(0);
    std::set<int> lanesUsed;
    float nearest = 1000.0f;
    float farthest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const float cameraZ = 7.0f * static_cast<float>(i);
        camera()->transform().setPosition({0.0f, 3.0f, cameraZ});
        pool->ReAlignTraffic(car);
        ASSERT_TRUE(car.object().activeSelf()) << "alone on the road it never clips";
        const glm::vec3 at = car.transform().position();
        const float ahead = at.z - cameraZ;
        ASSERT_TRUE(isWhole(ahead)) << ahead;
        ASSERT_GE(ahead, 100.0f);
        ASSERT_LE(ahead, 299.0f);
        ASSERT_GE(car.currentLine, 0);
        ASSERT_LT(car.currentLine, 4);
        EXPECT_FLOAT_EQ(at.x, lanes[static_cast<size_t>(car.currentLine)]);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        lanesUsed.insert(car.currentLine);
        nearest = std::min(nearest, ahead);
        farthest = std::max(farthest, ahead);
        // The direct call above bypasses the window check, so this frame runs it on the new spot:
        // 100 to 299 lies within -15 to 325 and must not be moved again.
        step();
        ASSERT_FLOAT_EQ(car.transform().position().z, at.z) << "a fresh placement is inside the window";
    }
    // If the 200 possible distances are equally likely, 100 to 105 is six of them, and 400 draws
    // miss all six about 5 times in a million; the far end is the same.
    EXPECT_EQ(lanesUsed.size(), 4u);
    EXPECT_LE(nearest, 105.0f);
    EXPECT_GE(farthest, 294.0f);
}

TEST_F(TrafficPool, OnlyTwoWayTrafficOnTheOncomingHalfFacesBackwards) {
    for (Mode mode : {Mode::OneWay, Mode::TwoWay, Mode::TimeAttack, Mode::Bomb}) {
        SCOPED_TRACE(static_cast<int>(mode));
        WorldOptions options = withMix({{{"Test_Parked"}, 1}}, {-4.0f, 0.0f, 4.0f});
        options.mode = mode;
        load(options);
        step();
        BL_TrafficCar& car = *pool->_trafficCars.at(0);
        bool sawCentreLane = false;
        for (int i = 0; i < 60; ++i) {
            pool->ReAlignTraffic(car);
            const float x = car.transform().position().x;
            sawCentreLane |= x == 0.0f;
            // The centre lane at x = 0 counts as oncoming, so in TwoWay lanes -4 and 0 face
            // backwards and only 4 faces forwards. sawCentreLane makes sure this boundary was
            // really drawn.
            const bool backwards = mode == Mode::TwoWay && x <= 0.0f;
            EXPECT_NEAR(car.transform().forward().z, backwards ? -1.0f : 1.0f, 1e-5f) << "x " << x;
        }
        EXPECT_TRUE(sawCentreLane);
    }
}

// Clipping: standing inside the look-ahead volume of another active vehicle, or a body
// that overlaps another's (a long vehicle placed just behind a short one).
TEST_F(TrafficPool, ClippingMeansStandingInsideTheVolumeOrBodyOfAnotherActiveVehicle) {
    load(withMix({{{"Test_Car"}, 2}}, {-2.0f, 2.0f}));
    step();
    BL_TrafficCar& a = *pool->_trafficCars.at(0);
    BL_TrafficCar& b = *pool->_trafficCars.at(1);
    b.object().setActive(true);
    struct Case {
        const char* where;
        glm::vec3 at;
        bool otherActive;
        bool clips;
    };
    // The other vehicle sits at z = 0: its volume runs from its rear (-2.2) to 15.4.
    for (Case c : {Case{"on its body", {2.0f, 0.0f, 1.0f}, true, true},
                   Case{"three lengths ahead of it", {2.0f, 0.0f, 15.0f}, true, true},
                   Case{"past its volume", {2.0f, 0.0f, 16.0f}, true, false},
                   Case{"its body into the other's rear", {2.0f, 0.0f, -3.0f}, true, true},
                   Case{"behind it", {2.0f, 0.0f, -5.0f}, true, false},
                   Case{"in the next lane", {-2.0f, 0.0f, 5.0f}, true, false},
                   Case{"ahead of a parked vehicle", {2.0f, 0.0f, 5.0f}, false, false}}) {
        SCOPED_TRACE(c.where);
        a.object().setActive(c.otherActive);
        a.transform().setPosition({2.0f, 0.0f, 0.0f});
        b.transform().setPosition(c.at);
        // The volume is tested against the vehicle's position, the body against its box. At 16 the
        // tail (13.8) is still in the volume but the position is past 15.4, so nothing clips. At
        // -3 the nose reaches -0.8, past the other's rear at -2.2, and clips; at -5 it stops at
        // -2.8. No frame runs after the moves, so the check must see positions set just before it.
        EXPECT_EQ(pool->CheckIfClipping(*b.triggerCollider), c.clips);
    }
    a.object().setActive(false);
    b.transform().setPosition({2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(pool->CheckIfClipping(*b.triggerCollider)) << "its own volume never counts";
}

TEST_F(TrafficPool, APlacementInsideAnotherVehiclesVolumeStaysParkedUntilTheCameraHasPassedIt) {
    // Half of 60 is 30, so at z 90 the body spans 60 to 120, and three more lengths carry the
    // volume to 300, just past the farthest placement at 299. The single lane leaves no way round
    // it.
    registerVehicle("Test_Block60", {2.0f, 2.0f, 60.0f}, 0.0f);
    load(withMix({{{"Test_Block60"}, 2}}, {2.0f}));
    step();
    BL_TrafficCar& a = *pool->_trafficCars.at(0);
    BL_TrafficCar& b = *pool->_trafficCars.at(1);
    pool->ReAlignTraffic(a);
    ASSERT_TRUE(a.object().activeSelf());
    a.transform().setPosition({2.0f, 0.0f, 90.0f});  // its volume covers z 60..300: every placement ahead
    pool->ReAlignTraffic(b);
    EXPECT_FALSE(b.object().activeSelf());
    const glm::vec3 parkedAt = b.transform().position();
    EXPECT_FLOAT_EQ(parkedAt.x, 2.0f);
    EXPECT_GE(parkedAt.z, 100.0f);
    EXPECT_LE(parkedAt.z, 299.0f);

    race->gameStarted = true;
    // A failed placement is not retried while the parked car is inside the window.
    run(1.0f);
    EXPECT_FALSE(b.object().activeSelf());
    EXPECT_EQ(b.transform().position(), parkedAt);
    camera()->transform().setPosition({0.0f, 3.0f, parkedAt.z + 15.0f});
    step();
    EXPECT_EQ(b.transform().position(), parkedAt) << "exactly 15 m behind is still inside the window";
    camera()->transform().setPosition({0.0f, 3.0f, parkedAt.z + 15.5f});
    step();
    // Only the position is checked: a, left at z 90, was at least 25 m behind the camera in the
    // previous frame and has been placed ahead too, so b may land in its volume and stay parked
    // again.
    EXPECT_GE(b.transform().position().z, parkedAt.z + 15.5f + 100.0f) << "placed anew ahead";
}

TEST_F(TrafficPool, TheSameSeedGivesTheSameTraffic) {
    // Seeding comes before load so that random draws made while the pool is built repeat too. The
    // runs share one engine, so state left over from an earlier run would also show as a
    // difference.
    auto drive = [this](std::uint64_t seed) {
        engine.random().seed(seed);
        load(withMix({{{"Test_Car"}, 6}, {{"Test_Long"}, 3}}, {-6.0f, -2.0f, 2.0f, 6.0f}));
        step();
        race->gameStarted = true;
        // 1500 frames of 0.02 s at 40 m/s take the camera about 1200 m, at twice Test_Car's
        // registered speed, so cars are overtaken and recycled during the run.
        for (int i = 0; i < 1500; ++i) {
            camera()->transform().setPosition({0.0f, 3.0f, 40.0f * kDt * static_cast<float>(i)});
            step();
        }
        std::vector<float> state;
        for (const auto& car : pool->_trafficCars) {
            const glm::vec3 p = car->transform().position();
            state.insert(state.end(), {p.x, p.z, car->object().activeSelf() ? 1.0f : 0.0f, car->maximumSpeed});
        }
        return state;
    };
    const std::vector<float> first = drive(3);
    EXPECT_EQ(drive(3), first);
    EXPECT_NE(drive(4), first);
}

}  // namespace
}  // namespace traffictest
