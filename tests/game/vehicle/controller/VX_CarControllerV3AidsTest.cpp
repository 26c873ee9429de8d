// The driving aids: anti-roll bars and wheel travel, the steering and traction helpers,
// the stability check, anti-lock braking as the wheels carry it out, and the highway
// braking helper.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "game/vehicle/aids/AntiRollBar.h"
#include "game/vehicle/aids/HighwayHelpers.h"
#include "game/vehicle/aids/WheelTravel.h"
#include "game/vehicle/controller/CarFixture.h"

using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

// The force on each side is the travel difference times the bar stiffness, with opposite signs,
// and a wheel off the ground gets zero while its partner keeps its share. Travel runs from 0,
// compressed, to 1, fully extended.
TEST(VX_CarControllerV3AntiRoll, TravelDifferencePushesTheCornersAndAnAirborneWheelGetsNothing) {
    struct Case {
        const char* what;
        float ta;
        bool ga;
        float tb;
        bool gb;
        float expectA, expectB;
    };
    const float k = 5000.0f;
    // With travels 0.7 and 0.4 the difference of 0.3 gives 1,500: minus on the extended side, plus
    // on the compressed one. With b airborne, 0.5 - 1.0 gives a +2,500 and b nothing.
    const Case cases[] = {
        {"level", 0.5f, true, 0.5f, true, 0.0f, 0.0f},
        {"a extended further", 0.7f, true, 0.4f, true, -0.3f * k, 0.3f * k},
        {"a airborne still loads b", 1.0f, false, 0.4f, true, 0.0f, 0.6f * k},
        {"b airborne", 0.5f, true, 1.0f, false, 0.5f * k, 0.0f},
    };
    for (const Case& c : cases) {
        const game::aids::BarForces f = game::aids::AntiRollForces(c.ta, c.ga, c.tb, c.gb, k);
        EXPECT_NEAR(f.a, c.expectA, 1e-2f) << c.what;
        EXPECT_NEAR(f.b, c.expectB, 1e-2f) << c.what;
    }
}

// At 30 km/h both expected values equal twice the product of the last two arguments: 2 x 1 x 4 = 8
// and 2 x 0.5 x 4 = 4.
TEST(VX_CarControllerV3Highway, BrakingHelperAddsDecelerationOnlyAbove25Kmh) {
    EXPECT_FLOAT_EQ(game::aids::HighwayBrakingDeceleration(30.0f, 1.0f, 4.0f), 8.0f);
    EXPECT_FLOAT_EQ(game::aids::HighwayBrakingDeceleration(30.0f, 0.5f, 4.0f), 4.0f);
    // The limit itself is excluded: at exactly 25 the helper adds nothing yet.
    EXPECT_FLOAT_EQ(game::aids::HighwayBrakingDeceleration(25.0f, 1.0f, 4.0f), 0.0f);
    EXPECT_FLOAT_EQ(game::aids::HighwayBrakingDeceleration(10.0f, 1.0f, 4.0f), 0.0f);
}

using VX_CarControllerV3Aids = CarWorld;

TEST_F(VX_CarControllerV3Aids, WheelsRestAtHalfTravelAndCountFullyExtendedInTheAir) {
    TestCar resting = makeCar();
    // Placed 10 m to the side so the two cars cannot touch; after one second it has dropped about
    // 5 m of its 30.
    TestCar flying = makeCar({10.0f, 30.0f, 0.0f});  // still falling after a second
    seconds(1.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(game::aids::WheelTravel(*resting.wheels[i]), 0.5f, 0.05f) << i;
        EXPECT_FLOAT_EQ(game::aids::WheelTravel(*flying.wheels[i]), 1.0f) << i;
    }
    // Level on flat ground: the bars leave the car upright and still.
    EXPECT_LT(glm::length(resting.body->angularVelocity()), 0.01f);
}

// SteerHelper turns the velocity by a share of the heading change since its last call. It compares
// raw yaw values, so crossing north, 359 to 1, counts as a change of 358 degrees and is skipped
// like any large one.
TEST_F(VX_CarControllerV3Aids, SteeringHelperBendsTheVelocityWithSmallHeadingChangesOnly) {
    TestCar c = makeCar();
    // The helper needs the wheels on the ground and the direction markers made, so the car settles
    // first.
    seconds(0.5f);
    ASSERT_TRUE(c.car->steeringDirection);
    ASSERT_TRUE(c.car->velocityDirection);
    EXPECT_FLOAT_EQ(c.car->steerHelperLinearVelStrength, 0.4f);
    struct Case {
        float yaw, old, expectTurn;  // degrees
    };
    // A change of 5 degrees at strength 0.4 bends the velocity by 5 x 0.4 x 0.5 = 1 degree. A
    // change of 15 is already too large and bends it by none.
    for (const Case& k : {Case{5.0f, 0.0f, 5.0f * 0.4f * 0.5f}, Case{1.0f, 359.0f, 0.0f}, Case{359.0f, 1.0f, 0.0f},
                          Case{20.0f, 5.0f, 0.0f}}) {
        c.root->transform().setRotation(engine::math::euler(0.0f, k.yaw, 0.0f));
        const glm::vec3 before{0.0f, 0.0f, 10.0f};
        // Reset for each case, so that the measured angle holds one bend and not the sum of
        // earlier ones.
        c.body->setVelocity(before);
        c.car->oldRotation = k.old;
        c.car->SteerHelper();
        EXPECT_NEAR(engine::math::signedAngle(before, c.body->velocity(), {0, 1, 0}), k.expectTurn, 1e-3f)
            << k.old << " -> " << k.yaw;
        // The stored heading is renewed even when the bend is skipped; otherwise one large change
        // would block the helper on later calls too.
        EXPECT_NEAR(c.car->oldRotation, k.yaw, 1e-3f);
    }
}

TEST_F(VX_CarControllerV3Aids, SteeringHelperDoesNothingWithAWheelInTheAir) {
    TestCar c = makeCar({0.0f, 5.0f, 0.0f});
    frames(2);  // the first step makes the markers
    // An arbitrary marker value: the car's yaw is 0, so a helper that got past its ground check
    // would overwrite it.
    c.car->oldRotation = 123.0f;
    c.body->setVelocity({0.0f, 0.0f, 10.0f});
    c.car->SteerHelper();
    EXPECT_EQ(c.car->oldRotation, 123.0f);
    EXPECT_NEAR(glm::length(c.body->velocity() - glm::vec3(0.0f, 0.0f, 10.0f)), 0.0f, 1e-5f);
}

TEST_F(VX_CarControllerV3Aids, TractionHelperSoftensOnlyAFrontWheelSteeringAgainstTheDrift) {
    TestCar c = makeCar();
    seconds(0.5f);
    // No frame runs after this, so the helper sees exactly this velocity and yaw rate in each
    // case.
    c.body->setVelocity({3.0f, 0.0f, 10.0f});  // sliding to the right of its heading
    c.body->setAngularVelocity({0.0f, 1.0f, 0.0f});
    struct Case {
        float steer, expect;
    };
    // The drift angle is negative here, so steering by +10 has the opposite sign and cuts the
    // stiffness to 0.5. Steering by -10 has the same sign and 0 has none, and both leave it at 1.
    for (const Case& k : {Case{10.0f, 1.0f - 0.5f * 1.0f}, Case{-10.0f, 1.0f}, Case{0.0f, 1.0f}}) {
        c.wheels[0]->setSteerAngle(k.steer);
        c.wheels[1]->setSteerAngle(k.steer);
        c.car->TractionHelper();
        // The drift angle is in radians: the sideways share of the speed is 3 / sqrt(9 + 100) =
        // 0.287, which gives about -0.29.
        EXPECT_NEAR(c.car->angle, -std::asin(3.0f / std::sqrt(109.0f)), 1e-3f);
        EXPECT_NEAR(c.car->FrontLeftWheelCollider->tractionHelpedSidewaysStiffness, k.expect, 1e-3f) << k.steer;
        EXPECT_NEAR(c.car->FrontRightWheelCollider->tractionHelpedSidewaysStiffness, k.expect, 1e-3f) << k.steer;
    }
}

TEST_F(VX_CarControllerV3Aids, StabilityCheckSumsAxleSlipAndFlagsOverAndUnderSteering) {
    TestCar c = makeCar();
    seconds(0.5f);
    // Set-up leaves this aid switched off, as the branded set-up test below shows, so it is turned
    // on after the car is built.
    c.car->ESP = true;
    c.car->ESPCheck();
    EXPECT_FALSE(c.car->ESPAct) << "at rest nothing slips";

    c.body->setVelocity({6.0f, 0.0f, 2.0f});  // a broadside slide
    // One step lets the wheels work out their slip from the new velocity. The hits read next are
    // the ones ESPCheck sees, since no further step runs in between.
    frames(1);
    engine::WheelHit hits[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.wheels[i]->getGroundHit(hits[i]));
    c.car->ESPCheck();
    // Slips are summed with their signs, so two wheels of an axle slipping in opposite directions
    // would cancel; the absolute value is taken of the sum.
    EXPECT_NEAR(c.car->frontSlip, hits[0].sidewaysSlip + hits[1].sidewaysSlip, 1e-5f);
    EXPECT_NEAR(c.car->rearSlip, hits[2].sidewaysSlip + hits[3].sidewaysSlip, 1e-5f);
    EXPECT_EQ(c.car->overSteering, std::abs(c.car->frontSlip) >= c.car->ESPThreshold);
    EXPECT_EQ(c.car->underSteering, std::abs(c.car->rearSlip) >= c.car->ESPThreshold);
    // Without this the two comparisons above could pass with both flags false.
    EXPECT_TRUE(c.car->overSteering && c.car->underSteering) << c.car->frontSlip << " " << c.car->rearSlip;
    EXPECT_TRUE(c.car->ESPAct);
}

// Values authored out of range are pulled in while the car wakes, before the first frame: 3.0 down
// to 1, 0.1 up to 0.5, 100 up to 5,000. The steering angle is capped at 40 while the authored 60
// is kept in orgSteerAngle, from which the next frame works.
TEST_F(VX_CarControllerV3Aids, BrandedSetUpSwitchesTheAidsAndClampsTheirStrengths) {
    TestCar c = makeCar({}, {1, 0, 0, 0}, [](VX_CarControllerV3& car) {
        car.ABS = car.TCS = car.ESP = true;
        car.steeringHelper = car.tractionHelper = false;
        car.tractionHelperStrength = 3.0f;
        car.steerHelperAngularVelStrength = 0.1f;
        car.antiRollFrontHorizontal = 100.0f;
        car.steerAngle = 60.0f;
    });
    EXPECT_FALSE(c.car->ABS || c.car->TCS || c.car->ESP);
    EXPECT_TRUE(c.car->steeringHelper && c.car->tractionHelper);
    EXPECT_FLOAT_EQ(c.car->tractionHelperStrength, 1.0f);
    EXPECT_FLOAT_EQ(c.car->steerHelperAngularVelStrength, 0.5f);
    EXPECT_FLOAT_EQ(c.car->antiRollFrontHorizontal, 5000.0f);
    EXPECT_FLOAT_EQ(c.car->steerAngle, 40.0f);
    EXPECT_FLOAT_EQ(c.car->orgSteerAngle, 60.0f);
    frames(1);
    EXPECT_FLOAT_EQ(c.car->steerAngle, 60.0f) << "the speed-dependent angle starts from the authored one";
}

TEST_F(VX_CarControllerV3Aids, AntiLockBrakesReleaseALockingWheel) {
    TestCar c = makeCar();
    seconds(0.5f);
    c.car->ABS = true;
    // 72 km/h, well above minimumSpeed; at or below that the controller ignores the brake input
    // and no wheel could lock.
    c.body->setVelocity({0.0f, 0.0f, 20.0f});
    c.car->brakeInput = 1.0f;
    bool acted = false, releasedWhileActing = false;
    // Waits up to one second and stops at the first frame in which the aid acts, because the brake
    // torque has to be read in that same frame.
    for (int i = 0; i < 50 && !acted; ++i) {
        frames(1);
        acted = c.car->ABSAct;
        if (acted) releasedWhileActing = c.wheels[0]->brakeTorque() == 0.0f || c.wheels[1]->brakeTorque() == 0.0f ||
                                         c.wheels[2]->brakeTorque() == 0.0f || c.wheels[3]->brakeTorque() == 0.0f;
    }
    EXPECT_TRUE(acted);
    EXPECT_TRUE(releasedWhileActing);
}

}  // namespace
