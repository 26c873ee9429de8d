// The wheel's drive and brake rules on their own: torque split by drivetrain, traction
// control, anti-lock braking, service brakes with the handbrake, stability braking.
#include <gtest/gtest.h>

#include <optional>

#include "game/vehicle/wheel/DriveRules.h"

using game::wheel::WheelPlace;
using WheelType = game::VX_CarControllerV3::WheelType;

namespace {

// The order matters: the tables below give their expected values by index into this array. The
// stability test uses just the first four places.
constexpr WheelPlace kPlaces[] = {WheelPlace::FrontLeft, WheelPlace::FrontRight, WheelPlace::RearLeft,
                                  WheelPlace::RearRight, WheelPlace::Other};

// An empty result means the rule sets nothing for that wheel, which differs from an explicit zero:
// RWD gives the front wheels no value, while BIASED at 100 gives them 0. The biased figure is the
// rear percentage, so at 30 the rear wheels get 2000 x 0.3 = 600 and the front wheels the other
// 1400. AWD gives half the torque, 1000, to each of the four.
TEST(VX_WheelColliderRules, TorqueSplitByDrivetrain) {
    const std::optional<float> none;
    struct Case {
        WheelType type;
        float biased;
        std::optional<float> expected[5];  // FL, FR, RL, RR, extra wheel
    } cases[] = {
        {WheelType::FWD, 100.0f, {2000.0f, 2000.0f, none, none, none}},
        {WheelType::RWD, 100.0f, {none, none, 2000.0f, 2000.0f, none}},
        {WheelType::AWD, 100.0f, {1000.0f, 1000.0f, 1000.0f, 1000.0f, none}},
        {WheelType::BIASED, 100.0f, {0.0f, 0.0f, 2000.0f, 2000.0f, none}},
        {WheelType::BIASED, 30.0f, {1400.0f, 1400.0f, 600.0f, 600.0f, none}},
        {WheelType::BIASED, 0.0f, {2000.0f, 2000.0f, 0.0f, 0.0f, none}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " biased " << c.biased
                                              << " wheel " << i);
            const auto got = game::wheel::driveShare(c.type, kPlaces[i], 2000.0f, c.biased);
            // Compares presence first and stops on a mismatch, so the dereferences below are
            // reached only when both sides hold a value.
            ASSERT_EQ(got.has_value(), c.expected[i].has_value());
            if (got) {
                EXPECT_FLOAT_EQ(*got, *c.expected[i]);
            }
        }
    }
}

TEST(VX_WheelColliderRules, TractionControlCutsSpinningWheelsOnlyAboveHundredRpm) {
    // Positive slip above the limit cuts slip x engine torque x strength: 0.5 x 2000 x 0.5 = 500,
    // leaving 1500. Negative slip scales the torque instead, 2000 x (1 - 0.4) = 1200, and does not
    // count as the aid acting.
    struct Case {
        float slip, rpm, strength, expected;
        bool acted;
    } cases[] = {
        {0.5f, 500.0f, 1.0f, 1000.0f, true},     // 0.5 x 2000 cut
        {2.0f, 500.0f, 1.0f, 0.0f, true},        // cut limited to engineTorque
        {0.5f, -500.0f, 1.0f, 1000.0f, true},    // reversing counts by |rpm|
        {0.5f, 99.0f, 1.0f, 2000.0f, false},     // too slow to judge
        {0.2f, 500.0f, 1.0f, 2000.0f, false},    // grip: positive slip below 0.25 adds nothing
        {-0.4f, 500.0f, 1.0f, 1200.0f, false},   // wheelspin (negative slip) trims the torque
        {-3.0f, 500.0f, 1.0f, 0.0f, false},      // never below zero
        {0.5f, 500.0f, 0.5f, 1500.0f, true},     // strength scales the cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slip " << c.slip << " rpm " << c.rpm);
        // The torque passed in and the engine torque that limits the cut are both 2000, so the
        // largest cut lands exactly on zero.
        const auto r = game::wheel::tractionControl(2000.0f, c.slip, c.rpm, c.strength, 2000.0f);
        EXPECT_FLOAT_EQ(r.torque, c.expected);
        EXPECT_EQ(r.acted, c.acted);
    }
}

TEST(VX_WheelColliderRules, AntiLockReleasesTheBrakeAtTheSlipThreshold) {
    // Reaching the threshold is enough to release, and the sign of the slip does not matter. The
    // brake weight stops at 1: 5000 with slip 0.3 stays braked, although 5000 x 0.3 is far above
    // 0.35.
    struct Case {
        float brake, slip;
        bool released;
    } cases[] = {
        {5000.0f, 0.35f, true},  {5000.0f, -0.9f, true}, {5000.0f, 0.3f, false},
        {0.5f, 0.6f, false},     // brake-weighted: 0.5 x 0.6 = 0.3 < 0.35
        {0.0f, 1.0f, false},     // no brake: never acts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "brake " << c.brake << " slip " << c.slip);
        const auto r = game::wheel::antiLock(c.brake, c.slip, 0.35f);
        EXPECT_EQ(r.acted, c.released);
        // The result is all or nothing: zero when released, otherwise the brake torque unchanged.
        EXPECT_FLOAT_EQ(r.torque, c.released ? 0.0f : c.brake);
    }
}

TEST(VX_WheelColliderRules, ServiceBrakeAndHandbrake) {
    const std::optional<float> none;
    // On the pedal alone the front wheels get the full 5000 and the others half. A pulled
    // handbrake gives the rear wheels 1.5 x 5000 x its position, so 0.5 gives 3750; the
    // half-pressed pedal in the third row does not change the result.
    struct Case {
        float pedal, handbrake;
        std::optional<float> expected[5];
    } cases[] = {
        {1.0f, 0.0f, {5000.0f, 5000.0f, 2500.0f, 2500.0f, 2500.0f}},
        {2.0f, 0.1f, {5000.0f, 5000.0f, 2500.0f, 2500.0f, 2500.0f}},  // pedal clamped; 0.1 is not pulled
        {0.5f, 1.0f, {none, none, 7500.0f, 7500.0f, none}},           // front keeps its last brake
        {0.0f, 0.5f, {none, none, 3750.0f, 3750.0f, none}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(::testing::Message() << "pedal " << c.pedal << " hand " << c.handbrake << " wheel " << i);
            const auto got = game::wheel::serviceBrake(kPlaces[i], 5000.0f, c.pedal, c.handbrake);
            ASSERT_EQ(got.has_value(), c.expected[i].has_value());
            if (got) {
                EXPECT_FLOAT_EQ(*got, *c.expected[i]);
            }
        }
    }
}

TEST(VX_WheelColliderRules, StabilityBrakesTheWheelOppositeTheSlide) {
    const std::optional<float> none;
    // Understeer brakes a rear wheel by the front slip and oversteer a front wheel by the rear
    // slip, with the sign choosing the side. The torque is brake x |slip| x strength: 5000 x 0.4 x
    // 0.25 = 500. The other wheel of that axle gets an explicit 0, while the other axle gets no
    // value. With neither flag set, slip alone does nothing.
    struct Case {
        bool under, over;
        float frontSlip, rearSlip;
        std::optional<float> expected[4];
    } cases[] = {
        {true, false, 0.4f, 0.0f, {none, none, 0.0f, 500.0f}},
        {true, false, -0.4f, 0.0f, {none, none, 500.0f, 0.0f}},
        {false, true, 0.0f, -0.8f, {1000.0f, 0.0f, none, none}},
        {false, false, 0.4f, 0.4f, {none, none, none, none}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "under " << c.under << " over " << c.over << " wheel " << i);
            const auto got = game::wheel::stabilityBrake(kPlaces[i], 5000.0f, 0.25f, c.under, c.over, c.frontSlip,
                                                         c.rearSlip);
            ASSERT_EQ(got.has_value(), c.expected[i].has_value());
            if (got) {
                EXPECT_FLOAT_EQ(*got, *c.expected[i]);
            }
        }
    }
}

}  // namespace
