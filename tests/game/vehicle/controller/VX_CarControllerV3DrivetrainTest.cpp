// Driver inputs and drivetrain on a car on flat ground: effective inputs, creep below
// minimumSpeed, auto-reverse, the rev limiter, the drive-torque split the wheels apply,
// nitrous and the heading correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/controller/RoadLimits.h"

using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

// Speed along the car's nose in m/s, negative when it rolls backwards; the controller's own
// `speed` is in km/h.
float forwardSpeed(const TestCar& c) { return glm::dot(c.body->velocity(), c.root->transform().forward()); }

using VX_CarControllerV3Inputs = CarWorld;

TEST_F(VX_CarControllerV3Inputs, EffectiveInputsFollowFuelGearDirectionAndMinimumSpeed) {
    struct Case {
        const char* what;
        float fuel, gas, brake, speed;
        int direction;
        bool changing, cut;
        float expectGas, expectBrake;
    };
    // The brake counts for nothing up to and including a speed of 20. In reverse the pedals change
    // places: gas 0.4 and brake 0.9 come out as 0.9 and 0.4. Negative gas is cut to 0, and the rev
    // limiter case expects the brake to go to 0 along with the gas.
    const Case cases[] = {
        {"engine off", 0.0f, 1.0f, 0.0f, 50.0f, 1, false, false, 0.0f, 0.0f},
        {"forward", 1.0f, 0.6f, 0.3f, 50.0f, 1, false, false, 0.6f, 0.3f},
        {"keyboard axis fully back", 1.0f, -1.0f, 1.0f, 50.0f, 1, false, false, 0.0f, 1.0f},
        {"below minimumSpeed", 1.0f, 0.0f, 1.0f, 19.9f, 1, false, false, 0.0f, 0.0f},
        {"at minimumSpeed", 1.0f, 0.0f, 1.0f, 20.0f, 1, false, false, 0.0f, 0.0f},
        {"reverse swaps the pedals", 1.0f, 0.4f, 0.9f, 30.0f, -1, false, false, 0.9f, 0.4f},
        {"changing gear", 1.0f, 1.0f, 0.0f, 50.0f, 1, true, false, 0.0f, 0.0f},
        {"rev limiter", 1.0f, 1.0f, 1.0f, 50.0f, 1, false, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A bare controller without a car is enough, since both functions work from the fields set
        // here.
        VX_CarControllerV3 car;
        car.fuelInput = c.fuel;
        car.gasInput = c.gas;
        car.brakeInput = c.brake;
        car.speed = c.speed;
        car.direction = c.direction;
        car.changingGear = c.changing;
        car.cutGas = c.cut;
        EXPECT_FLOAT_EQ(car._gasInput(), c.expectGas) << c.what;
        EXPECT_FLOAT_EQ(car._brakeInput(), c.expectBrake) << c.what;
    }
}

TEST_F(VX_CarControllerV3Inputs, BoostNeedsNitrousChargeAndThrottle) {
    struct Case {
        bool useNOS;
        float nos, gas, expect;
    };
    // A result of 1 means no boost. Each of the last two cases fails one condition alone: a charge
    // of 5 is too low, and so is a throttle of 0.4.
    for (const Case& c : {Case{false, 100.0f, 1.0f, 1.0f}, Case{true, 100.0f, 1.0f, 2.5f}, Case{true, 5.0f, 1.0f, 1.0f},
                          Case{true, 50.0f, 0.4f, 1.0f}}) {
        VX_CarControllerV3 car;
        car.fuelInput = 1.0f;
        car.useNOS = c.useNOS;
        car.NoS = c.nos;
        car.gasInput = c.gas;
        car.boostInput = 2.5f;
        EXPECT_FLOAT_EQ(car._boostInput(), c.expect) << c.useNOS << " " << c.nos << " " << c.gas;
    }
}

TEST(VX_CarControllerV3RoadEdge, BeyondTheEdgeOnlySteeringBackIsAllowed) {
    struct Case {
        float steer, x, expect;
    };
    // Beyond 13.5 to either side, steering further outwards gives 0 while steering back passes
    // unchanged. Exactly at 13.5 the car still counts as inside.
    for (const Case& c : {Case{1.0f, 14.0f, 0.0f}, Case{-0.5f, 14.0f, -0.5f}, Case{-1.0f, -14.0f, 0.0f},
                          Case{0.7f, -14.0f, 0.7f}, Case{1.0f, 13.5f, 1.0f}, Case{-1.0f, 0.0f, -1.0f}})
        EXPECT_FLOAT_EQ(game::roadlimits::SteerWithinRoad(c.steer, c.x, 13.5f), c.expect) << c.steer << " at " << c.x;
}

using VX_CarControllerV3Heading = CarWorld;

// The correction grows by 1 for every 15 degrees of yaw, against the turn, and stops at 2: a yaw
// of 15 gives -1, and -90 gives 2 just as -31 does.
TEST_F(VX_CarControllerV3Heading, YawAwayFromTheRoadSteersBackAtFullStrengthFromThirtyDegrees) {
    TestCar c = makeCar();
    struct Case {
        float yaw, expect;
    };
    for (const Case& k : {Case{31.0f, -2.0f}, Case{15.0f, -1.0f}, Case{0.0f, 0.0f}, Case{-15.0f, 1.0f},
                          Case{-31.0f, 2.0f}, Case{-90.0f, 2.0f}}) {
        c.root->transform().setRotation(engine::math::euler(0.0f, k.yaw, 0.0f));
        // Called directly, so no frame can turn the car between setting the yaw and reading the
        // result.
        c.car->BLVariables();
        EXPECT_NEAR(c.car->verticalAngle, k.expect, 1e-3f) << "yaw " << k.yaw;
        // The correction is added to the driver's steering, so the sum may go beyond the usual
        // range of -1 to 1.
        EXPECT_NEAR(c.car->_steerInput(), c.car->steerInput + k.expect, 1e-3f);
    }
}

using VX_CarControllerV3Drive = CarWorld;

// With the brake half pressed, the car creeps forward while slow and is braked once it passes
// minimumSpeed, so its speed settles around that value. The loop covers eight seconds.
TEST_F(VX_CarControllerV3Drive, BelowMinimumSpeedTheBrakeIsIgnoredAndTheCarCreepsToAboutMinimumSpeed) {
    TestCar c = runningCar();
    c.car->brakeInput = 0.5f;  // below the auto-reverse trigger
    float fastest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        fastest = std::max(fastest, c.car->speed);
        // Checked in each frame, because the brake input switches on and off as the speed crosses
        // the limit.
        if (c.car->speed <= c.car->minimumSpeed) {
            ASSERT_EQ(c.car->_brakeInput(), 0.0f) << "at " << c.car->speed << " km/h";
        }
    }
    EXPECT_GT(c.car->speed, 14.0f);
    // The highest speed of the whole run, since the final speed alone would hide an overshoot.
    EXPECT_LT(fastest, 23.0f);
    EXPECT_EQ(c.car->direction, 1);
    EXPECT_EQ(c.car->currentGear, 0) << "the gearbox drops from second to first at low speed";
}

// The engine is not running yet when the shift begins, so reverse is chosen from the brake and the
// low speed alone. The direction changes at the end of the shift, somewhere between 0.3 and 0.4 s.
TEST_F(VX_CarControllerV3Drive, FullBrakeAtAStandstillEngagesReverseAfterTheShiftDelayAndDrivesBackwards) {
    TestCar c = makeCar();
    c.car->brakeInput = 1.0f;
    seconds(0.3f);
    EXPECT_TRUE(c.car->changingGear);
    EXPECT_EQ(c.car->direction, 1);
    seconds(0.1f);
    EXPECT_FALSE(c.car->changingGear);
    EXPECT_EQ(c.car->direction, -1);
    EXPECT_EQ(c.car->currentGear, 0);

    seconds(2.5f);  // the engine runs after a second; the brake pedal now drives
    // In reverse the pedals are swapped, so the fully pressed brake arrives as full gas.
    EXPECT_FLOAT_EQ(c.car->_gasInput(), 1.0f);
    EXPECT_LT(forwardSpeed(c), -0.5f);

    // Releasing the brake while (nearly) stopped selects first gear again.
    c.car->brakeInput = 0.0f;
    // Stops the car at once, as the change back to first gear needs it to be nearly still.
    c.body->setVelocity(glm::vec3(0.0f));
    seconds(0.5f);
    EXPECT_EQ(c.car->direction, 1);
}

// The limiter has a band: it cuts at 7,000 x 1.05 = 7,350 rpm and lets go by the time the revs are
// under 7,000. In between either state is right, depending on which side the revs came from, so
// nothing is asserted there.
TEST_F(VX_CarControllerV3Drive, RevLimiterCutsAtFivePercentOverTheRedLineUntilBelowIt) {
    for (bool limiter : {true, false}) {
        TestCar c = runningCar([limiter](VX_CarControllerV3& car) { car.useRevLimiter = limiter; });
        c.car->NGear = true;  // clutch open: nothing holds the revolutions down
        c.car->gasInput = 1.0f;
        float highest = 0.0f;
        bool everCut = false;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            const float rpm = c.car->engineRPM;
            highest = std::max(highest, rpm);
            everCut = everCut || c.car->cutGas;
            if (!limiter) continue;
            if (rpm >= 7000.0f * 1.05f) {
                ASSERT_TRUE(c.car->cutGas) << rpm;
            }
            if (rpm < 7000.0f) {
                ASSERT_FALSE(c.car->cutGas) << rpm;
            }
        }
        EXPECT_EQ(everCut, limiter);
        if (limiter) {
            // The revs may pass the cut point within a frame before the cut takes hold, hence the
            // extra 150.
            EXPECT_LT(highest, 7000.0f * 1.05f + 150.0f);
        } else {
            // Shows that the engine can exceed the cut point when free, so the limiter is what
            // holds it in the other run.
            EXPECT_GT(highest, 7000.0f * 1.08f);
        }
        // The next car appears in the same place, so this one must be gone first; the extra frame
        // lets the removal take effect.
        engine.destroy(*c.root);
        frames(1);
    }
}

TEST_F(VX_CarControllerV3Drive, DriveTorqueIsSplitBetweenTheAxlesByWheelType) {
    using WT = VX_CarControllerV3::WheelType;
    // The share is for each wheel and is not halved between left and right, so front-wheel drive
    // gives both front wheels 1.0. The bias is the rear share in percent and matters for BIASED
    // alone: 30 leaves 0.7 for the front, while AWD stays at half each even with 100.
    struct Case {
        WT type;
        float bias;
        float front, rear;  // share of engineTorque per wheel
    };
    for (const Case& k : {Case{WT::FWD, 100.0f, 1.0f, 0.0f}, Case{WT::RWD, 100.0f, 0.0f, 1.0f},
                          Case{WT::AWD, 100.0f, 0.5f, 0.5f}, Case{WT::BIASED, 100.0f, 0.0f, 1.0f},
                          Case{WT::BIASED, 30.0f, 0.7f, 0.3f}}) {
        TestCar c = runningCar([k](VX_CarControllerV3& car) {
            car._wheelTypeChoise = k.type;
            car.biasedWheelTorque = k.bias;
        });
        c.car->gasInput = 1.0f;
        seconds(1.0f);
        VX_CarControllerV3& car = *c.car;
        // With no gas, or with the clutch fully open, the expected torque would be 0 and the
        // comparison below would prove nothing.
        ASSERT_GT(car._gasInput(), 0.0f);
        ASSERT_LT(car.clutchInput, 1.0f);
        const engine::Handle<game::VX_WheelCollider>* wheels[4] = {&car.FrontLeftWheelCollider, &car.FrontRightWheelCollider,
                                                                  &car.RearLeftWheelCollider, &car.RearRightWheelCollider};
        for (int i = 0; i < 4; ++i) {
            const float share = i < 2 ? k.front : k.rear;
            // The curve of the current gear is read at this wheel's own speed, so wheels turning
            // at different rates get different torques. The direction factor keeps the lookup
            // positive in reverse.
            const float curve = car.engineTorqueCurve[static_cast<size_t>(car.currentGear)].evaluate(
                (*wheels[i])->wheelRPMToSpeed * static_cast<float>(car.direction));
            const float expect = car._boostInput() * car.engineTorque * share * (1.0f - car.clutchInput) *
                                 car._gasInput() * curve * static_cast<float>(car.direction);
            // The tolerance has a relative part for large torques and a small fixed part for
            // undriven wheels, where the expected value is 0.
            EXPECT_NEAR(c.wheels[i]->motorTorque(), expect, std::abs(expect) * 1e-4f + 1e-3f)
                << "type " << static_cast<int>(k.type) << " bias " << k.bias << " wheel " << i;
            if (share > 0.0f) {
                EXPECT_GT(c.wheels[i]->motorTorque(), 0.0f);
            }
        }
        engine.destroy(*c.root);
        frames(1);
    }
}

TEST_F(VX_CarControllerV3Drive, NitrousDrainsWhileBoostingAndRefillsThreeSecondsAfter) {
    TestCar c = runningCar([](VX_CarControllerV3& car) { car.useNOS = true; });
    // Must be set after the engine has started, since runningCar already ran the frames for that.
    c.car->NGear = true;  // keep the throttle from being cut by gear changes
    c.car->useRevLimiter = false;
    c.car->gasInput = 1.0f;
    c.car->boostInput = 2.5f;
    seconds(1.0f);
    // One second of boost leaves 75.
    EXPECT_NEAR(c.car->NoS, 75.0f, 1.0f);
    c.car->boostInput = 1.0f;
    seconds(2.9f);
    EXPECT_NEAR(c.car->NoS, 75.0f, 1.0f) << "no refill in the first three seconds";
    seconds(1.1f);
    // 2.9 + 1.1 = 4 s without boost, of which the first three are waiting. The one second left
    // refills 25 / 1.5 = 16.7, so the charge is about 91.7.
    EXPECT_NEAR(c.car->NoS, 75.0f + 1.0f * 25.0f / 1.5f, 1.5f);
}

}  // namespace

namespace {

TEST_F(VX_CarControllerV3Drive, FullThrottleOnFlatGroundStaysUprightAndTopsOutNearMaxspeed) {
    // The limit is authored before the car wakes, so set-up already works with it.
    TestCar c = runningCar([](VX_CarControllerV3& car) { car.maxspeed = 180.0f; });
    c.car->gasInput = 1.0f;
    float top = 0.0f;
    // 40 seconds at 50 frames each. At 180 km/h, or 50 m/s, the car covers about 2,000 m at most,
    // well within the ground laid by the fixture.
    for (int i = 0; i < 40 * 50; ++i) {
        frames(1);
        top = std::max(top, c.car->speed);
        // An upward part of 0.9 allows a lean of about 26 degrees. It is fatal, so the run stops
        // at the first frame in which the car tips.
        ASSERT_GT(c.root->transform().up().y, 0.9f) << "at " << c.car->speed << " km/h after " << i * 0.02f << " s";
    }
    // The top speed must land between 162 and 189 km/h, which catches both a car too weak to reach
    // its limit and one that runs past it.
    EXPECT_GT(top, 180.0f * 0.9f);
    EXPECT_LT(top, 180.0f * 1.05f);
}

}  // namespace
