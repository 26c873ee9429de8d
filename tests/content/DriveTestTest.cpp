// The scripted drives of the default car (catalogue entry 0) on the test track: its figures
// must be those of a light hatchback, and the drive-test reports must say so plainly. The
// catalogue as a whole climbs from it to the supercar.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "content/drive/DriveTest.h"

using content::drive::DriveReport;
using content::drive::runDriveTest;

namespace {

void show(const DriveReport& r) {
    if (std::getenv("BRISKLANE_PRINT_DRIVES")) std::printf("%s\n", content::drive::toJson(r).c_str());
}

TEST(DriveTest, DefaultCarReachesHundredInNineToThirteenSeconds) {
    const DriveReport r = runDriveTest(0, "accel");
    show(r);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.zeroTo100Seconds);
    EXPECT_GT(*r.zeroTo100Seconds, 9.0f);
    EXPECT_LT(*r.zeroTo100Seconds, 13.0f);
    EXPECT_FALSE(r.topSpeedKmh);  // not measured by this test
    EXPECT_FALSE(r.stopDistance100Meters);
}

TEST(DriveTest, DefaultCarTopsOutNearItsMaxspeedThroughEveryGearWithoutHunting) {
    const DriveReport r = runDriveTest(0, "topspeed");
    show(r);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.topSpeedKmh);
    EXPECT_GT(*r.topSpeedKmh, r.maxspeed * 0.9f);
    EXPECT_LT(*r.topSpeedKmh, r.maxspeed * 1.05f);
    ASSERT_EQ(static_cast<int>(r.shifts.size()), r.totalGears - 1);
    for (size_t i = 0; i < r.shifts.size(); ++i) {
        EXPECT_EQ(r.shifts[i].gear, static_cast<int>(i) + 2);
        if (i > 0) {
            EXPECT_GT(r.shifts[i].speedKmh, r.shifts[i - 1].speedKmh);
        }
    }
}

TEST(DriveTest, DefaultCarStopsFromHundredWellUnderFiftyMetres) {
    const DriveReport r = runDriveTest(0, "brake");
    show(r);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.stopDistance100Meters);
    EXPECT_LT(*r.stopDistance100Meters, 45.0f);
    EXPECT_GT(*r.stopDistance100Meters, 15.0f);  // no more grip than a road tyre could have
    EXPECT_TRUE(r.finalState.upright);
}

TEST(DriveTest, DefaultCarChangesLaneAtSpeedWithoutSpinning) {
    const DriveReport r = runDriveTest(0, "lanechange");
    show(r);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.laneChangeSpeedKmh);
    EXPECT_GT(*r.laneChangeSpeedKmh, std::min(200.0f, r.maxspeed * 0.95f) - 5.0f);
    ASSERT_TRUE(r.lateralShiftMeters && r.maxYawDegrees);
    EXPECT_GT(std::abs(*r.lateralShiftMeters), 1.5f);
    EXPECT_LT(std::abs(*r.lateralShiftMeters), 10.0f);
    EXPECT_LT(*r.maxYawDegrees, 20.0f);
    EXPECT_LT(std::abs(r.finalState.yawDegrees), 5.0f);  // straightened up again
    EXPECT_TRUE(r.finalState.upright);
}

// Each car of the catalogue, in its order (and so its price), reaches 100 km/h sooner than
// the one before, from a city car's time to a supercar's; the supercar also tops out far
// above the hatchback.
TEST(DriveTest, TheCatalogueClimbsFromTheHatchbackToTheSupercar) {
    constexpr int kCars = 6;
    float previous = 1e9f;
    for (int car = 0; car < kCars; ++car) {
        const DriveReport r = runDriveTest(car, "accel");
        show(r);
        SCOPED_TRACE(r.car);
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_TRUE(r.zeroTo100Seconds);
        EXPECT_LT(*r.zeroTo100Seconds, previous - 0.3f) << "quicker than the cheaper car before it";
        previous = *r.zeroTo100Seconds;
    }
    EXPECT_GT(previous, 3.0f) << "still a road car";
    EXPECT_LT(previous, 4.0f);

    const DriveReport hatchback = runDriveTest(0, "topspeed");
    const DriveReport supercar = runDriveTest(kCars - 1, "topspeed");
    show(supercar);
    ASSERT_TRUE(hatchback.topSpeedKmh && supercar.topSpeedKmh);
    EXPECT_GT(*supercar.topSpeedKmh, *hatchback.topSpeedKmh + 80.0f);
    EXPECT_GT(*supercar.topSpeedKmh, 280.0f);
    EXPECT_LT(*hatchback.topSpeedKmh, 190.0f);
}

TEST(DriveTest, UnknownCarOrTestIsReportedNotRun) {
    EXPECT_NE(runDriveTest(0, "donuts").error, "");
    EXPECT_NE(runDriveTest(99, "accel").error, "");
    const std::string json = content::drive::toJson(runDriveTest(-1, "accel"));
    EXPECT_NE(json.find("\"error\""), std::string::npos);
}

}  // namespace
