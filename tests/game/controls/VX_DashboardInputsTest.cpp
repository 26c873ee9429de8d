// The gauges: the copied car state, the needle angles and the boost gauges' visibility.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/controls/VX_DashboardInputs.h"
#include "tests/game/controls/HudFixture.h"

using controlstest::HudWorld;
using game::VX_DashboardInputs;
using game::VX_Settings;
using vehicletest::TestCar;

namespace {

// Adds a running car to the HUD world and gives short access to the gauges and their needle
// angles.
class Gauges : public HudWorld {
protected:
    // The HUD first: the gauges learn of the car from its spawn event.
    TestCar carAndHud() {
        buildHud();
        TestCar c = runningCar();
        // These frames let the gauges take in the new car before a test changes it.
        step(2);
        return c;
    }
    VX_DashboardInputs& gauges() { return *hud.gauges; }
    float needle(const engine::Handle<engine::SceneObject>& n) {
        // The angle is in degrees, with clockwise negative, and is not wrapped: a needle at -270
        // is read as -270, not as 90.
        return n->getComponent<engine::ui::RectTransform>()->rotation();
    }
};

TEST_F(Gauges, NeedlesTurnClockwiseByTheCarsState) {
    TestCar c = carAndHud();
    EXPECT_EQ(gauges().carController.get(), c.car) << "the spawn event named the car";
    struct Case {
        VX_Settings::Units units;
        float rpm, speed, turbo, nos;
        float rpmNeedle, speedNeedle, turboNeedle, nosNeedle;
    };
    // The rows give one degree for each 50 rpm (7000 gives -140), one for each km/h, 9 for each
    // unit of turbo (15 gives -135) and 2.7 for each unit of NoS (50 gives -135). In miles the
    // speed is first multiplied by 0.62, so 100 gives -62. The final row of zeros shows that
    // angles are set outright and do not add up from row to row.
    for (Case k : {Case{VX_Settings::Units::KMH, 7000, 100, 30, 100, -140, -100, -270, -270},
                   Case{VX_Settings::Units::MPH, 3500, 100, 15, 50, -70, -62, -135, -135},
                   Case{VX_Settings::Units::KMH, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        settings().units = k.units;
        c.car->engineRPM = k.rpm;
        c.car->speed = k.speed;
        c.car->turboBoost = k.turbo;
        c.car->NoS = k.nos;
        // Calling this directly reads the numbers just assigned, with no frame in between in which
        // the car could change them.
        gauges().GetValues();
        EXPECT_NEAR(needle(gauges().RPMNeedle), k.rpmNeedle, 1e-3f) << k.rpm;
        EXPECT_NEAR(needle(gauges().KMHNeedle), k.speedNeedle, 1e-3f) << k.speed;
        EXPECT_NEAR(needle(gauges().BoostNeedle), k.turboNeedle, 1e-3f) << k.turbo;
        EXPECT_NEAR(needle(gauges().NoSNeedle), k.nosNeedle, 1e-3f) << k.nos;
        EXPECT_FLOAT_EQ(gauges().RPM, k.rpm);
        // KMH keeps the car's own speed even when the units are miles; only the needle is
        // converted.
        EXPECT_FLOAT_EQ(gauges().KMH, k.speed);
    }
}

TEST_F(Gauges, CopiesTheDashboardLampsFromTheCar) {
    TestCar c = carAndHud();
    c.car->handbrakeInput = 0.5f;
    c.car->highBeamHeadLightsOn = true;
    c.car->indicatorsOn = game::VX_CarControllerV3::IndicatorsOn::Left;
    c.car->NGear = true;
    gauges().GetValues();
    EXPECT_TRUE(gauges().Park);
    EXPECT_TRUE(gauges().Headlights);
    EXPECT_TRUE(gauges().NGear);
    EXPECT_EQ(gauges().indicators, game::VX_CarControllerV3::IndicatorsOn::Left);
    EXPECT_FLOAT_EQ(gauges().Gear, static_cast<float>(c.car->currentGear));

    // Nothing is copied from a car without control.
    c.car->canControl = false;
    // Releasing the handbrake would clear Park if it were copied, so Park staying true shows that
    // the copy was skipped.
    c.car->handbrakeInput = 0.0f;
    gauges().GetValues();
    EXPECT_TRUE(gauges().Park);
}

TEST_F(Gauges, BoostGaugesShowExactlyOnCarsWithTheFeature) {
    TestCar c = carAndHud();
    EXPECT_FALSE(gauges().NOSGauge->activeSelf());
    EXPECT_FALSE(gauges().turboGauge->activeSelf());
    c.car->useNOS = true;
    step();
    EXPECT_TRUE(gauges().NOSGauge->activeSelf());
    EXPECT_FALSE(gauges().turboGauge->activeSelf());
    // Both flags change before the same frame, so one gauge must hide and the other appear in a
    // single step.
    c.car->useNOS = false;
    c.car->useTurbo = true;
    step();
    EXPECT_FALSE(gauges().NOSGauge->activeSelf());
    EXPECT_TRUE(gauges().turboGauge->activeSelf());
}

TEST_F(Gauges, NoDashboardTypeHidesItAtTheFirstFrame) {
    // The type is chosen before the HUD is built, so it is already in place when the gauges run
    // their first frame.
    settings().uiType = VX_Settings::UIType::None;
    carAndHud();
    EXPECT_FALSE(gauges().object().activeSelf());
    // activeInHierarchy also takes in the parents, so this fails if the dashboard is hidden by
    // switching off an object that the touch panel sits under.
    EXPECT_TRUE(hud.touchPanel->object().activeInHierarchy()) << "the touch controls stay";
}

}  // namespace
