// The gear speed table and the torque curves: the default figures, regeneration when
// maxspeed changes during play, authored curves, and the one-gear floor.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/controller/CarFixture.h"

using game::VX_CarControllerV3;

namespace {

// Builds a controller on its own, with no scene or frames, so the results come from the default
// fields and one direct TorqueCurve call.
TEST(VX_CarControllerV3GearTable, DefaultSixGearsGiveTheDocumentedTopAndShiftSpeeds) {
    VX_CarControllerV3 car;
    car.TorqueCurve();
    ASSERT_EQ(car.maxSpeedForGear.size(), 6u);
    // There is one shift speed fewer than there are gears, because nothing follows the top gear.
    ASSERT_EQ(car.targetSpeedForGear.size(), 5u);
    // With the default maxspeed of 220, gear n tops out at 220 * 1.1 * n / 6, so the first is 242
    // / 6 = 40.33 and the sixth is 242.
    const float top[6] = {40.33f, 80.67f, 121.0f, 161.33f, 201.67f, 242.0f};
    // An upshift comes at 220 * 0.85 * n / 6, so the car leaves first at 31.17, before that gear's
    // top of 40.33.
    const float shift[5] = {31.17f, 62.33f, 93.5f, 124.67f, 155.83f};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(car.maxSpeedForGear[i], top[i], 0.01f) << "gear " << i;
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(car.targetSpeedForGear[i], shift[i], 0.01f) << "gear " << i;

    ASSERT_EQ(car.engineTorqueCurve.size(), 6u);
    const engine::AnimationCurve& first = car.engineTorqueCurve[0];
    EXPECT_FLOAT_EQ(first.evaluate(0.0f), 2.0f);
    // First gear pulls hardest at a fifth of its top speed, about 8.07 here, then falls to zero at
    // the top.
    EXPECT_FLOAT_EQ(first.evaluate(car.maxSpeedForGear[0] / 5.0f), 2.5f);
    EXPECT_NEAR(first.evaluate(car.maxSpeedForGear[0]), 0.0f, 1e-5f);
    EXPECT_NEAR(first.evaluate(500.0f), 0.0f, 1e-5f) << "the last key's value is held";
    // Third gear: weak from rest, strongest in its band, strongly negative far above it.
    const engine::AnimationCurve& third = car.engineTorqueCurve[2];
    // Works out as halfway from 1.0 to 0.05, which is 0.525.
    EXPECT_FLOAT_EQ(third.evaluate(0.0f), engine::math::lerp(1.0f, 0.05f, 3.0f / 6.0f));
    // The third gear's peak sits at 220 * 0.75 * 2 / 6 = 55, with a height of about 0.83. Each
    // expectation is computed with the same lerp, so a change to the curve formula must be
    // repeated here.
    EXPECT_FLOAT_EQ(third.evaluate(220.0f * 0.75f * 2.0f / 6.0f), engine::math::lerp(1.0f, 0.5f, 2.0f / 6.0f));
    EXPECT_FLOAT_EQ(third.evaluate(1000.0f), -3.0f);
    EXPECT_EQ(car.currentGear, 0);
}

TEST(VX_CarControllerV3GearTable, NoGearsIsReportedAndOneGearIsUsed) {
    for (int gears : {0, -3}) {
        VX_CarControllerV3 car;
        car.totalGears = gears;
        // The capture has to exist before TorqueCurve runs, or the error would not be collected.
        engine::LogCapture log;
        car.TorqueCurve();
        ASSERT_EQ(log.errors().size(), 1u) << gears;
        EXPECT_EQ(log.errors()[0], "You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        EXPECT_EQ(car.totalGears, 1);
        EXPECT_EQ(car.maxSpeedForGear.size(), 1u);
        EXPECT_TRUE(car.targetSpeedForGear.empty());
        ASSERT_EQ(car.engineTorqueCurve.size(), 1u);
        EXPECT_FLOAT_EQ(car.engineTorqueCurve[0].evaluate(0.0f), 2.0f) << "the first-gear shape";
    }
}

TEST(VX_CarControllerV3GearTable, AuthoredCurvesStayWhileTheTablesFollowMaxspeed) {
    VX_CarControllerV3 car;
    car.autoGenerateGearCurves = false;
    // A flat curve makes any regeneration visible, since a generated one would not read 0.7
    // throughout.
    car.engineTorqueCurve.assign(6, engine::AnimationCurve::constant(0.0f, 100.0f, 0.7f));
    car.maxspeed = 100.0f;
    // A gear other than 0 shows that the reset to first does not happen when the curves are
    // authored.
    car.currentGear = 3;
    car.TorqueCurve();
    EXPECT_FLOAT_EQ(car.engineTorqueCurve[4].evaluate(50.0f), 0.7f);
    EXPECT_EQ(car.currentGear, 3);
    // The speed tables are still rebuilt: 100 * 1.1 gives 110 for the top gear, and the first
    // shift comes at about 14.17.
    EXPECT_NEAR(car.maxSpeedForGear[5], 110.0f, 1e-4f);
    EXPECT_NEAR(car.targetSpeedForGear[0], 100.0f * 0.85f / 6.0f, 1e-4f);
}

using VX_CarControllerV3Regeneration = vehicletest::CarWorld;

TEST_F(VX_CarControllerV3Regeneration, RaisingMaxspeedDuringPlayRebuildsTheCurvesInTheNextStepAndDropsToFirst) {
    vehicletest::TestCar c = runningCar();
    c.car->gasInput = 1.0f;
    seconds(4.0f);
    ASSERT_GT(c.car->currentGear, 0) << "the car should have shifted up by now";

    // Samples second gear at a fixed speed, as a fingerprint to compare after each rebuild.
    const float before = c.car->engineTorqueCurve[1].evaluate(60.0f);
    c.car->maxspeed = 250.0f;
    // One step is enough: the controller picks up the changed maxspeed, rebuilds, and records the
    // new figure in orgMaxSpeed.
    frames(1);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_EQ(c.car->orgMaxSpeed, 250.0f);
    EXPECT_NEAR(c.car->maxSpeedForGear[5], 275.0f, 1e-3f);
    EXPECT_NE(c.car->engineTorqueCurve[1].evaluate(60.0f), before);

    c.car->maxspeed = 220.0f;
    frames(1);
    EXPECT_EQ(c.car->orgMaxSpeed, 220.0f);
    // Going back to 220 gives the earlier value again, so a rebuild starts from the current
    // settings and does not pile up on the previous curves.
    EXPECT_FLOAT_EQ(c.car->engineTorqueCurve[1].evaluate(60.0f), before);
}

}  // namespace
