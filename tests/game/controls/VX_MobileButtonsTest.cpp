// The touch panel in the HUD: what it writes into the car, the steering schemes and the
// brake button's move, mobile mode only, and the list of cars it drives.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/game/controls/HudFixture.h"

using controlstest::HudWorld;
using game::VX_Settings;
using vehicletest::TestCar;

namespace {

// Drives the touch panel with simulated fingers and sensor readings, then checks both the panel's
// own values and what it writes into the car. A finger raises a button's value over time, the
// panel reads the buttons on each frame, and cars in its carControllers list receive the result.
// The shared settings choose the steering scheme, which decides the visible controls and the brake
// button's place. Changes to fingers, flags or scheme therefore need at least one step before the
// car or the layout is checked.
class TouchPanel : public HudWorld {
protected:
    // A car with its engine running, then the HUD; one frame lets the panel find the car.
    TestCar carAndHud() {
        TestCar c = runningCar();
        buildHud();
        step(2);
        return c;
    }
    engine::SceneObject& object(const engine::Handle<game::VX_UIController>& b) { return b->object(); }
    glm::vec2 canvasPos(const engine::SceneObject& o) {
        return o.getComponent<engine::ui::RectTransform>()->position();
    }
};

TEST_F(TouchPanel, NitrousHeldGivesFullBoostAndFullThrottle) {
    TestCar c = carAndHud();
    ASSERT_EQ(panel().carControllers.size(), 1u);
    touch(0, object(panel().gasButton));
    // After 0.1 s at 3 per second the pedal is near 0.3. One 0.02 s frame is worth 0.06, so the
    // tolerance of 0.07 below allows for a frame more or less.
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(panel().NOSInput, 1.0f);
    EXPECT_FLOAT_EQ(c.car->boostInput, 1.0f);
    EXPECT_GT(panel().gasInput, 0.0f);
    EXPECT_FLOAT_EQ(c.car->gasInput, panel().gasInput) << "without nitrous the throttle is the pedal";
    EXPECT_NEAR(c.car->gasInput, 0.3f, 0.07f);
    lift(0, object(panel().gasButton));
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(c.car->gasInput, 0.0f);

    touch(1, object(panel().NOSButton));
    stepSeconds(0.5f);
    // Boost rests at 1, not 0, and climbs to 2.5 with the button fully held; after release it
    // comes back to 1.
    EXPECT_FLOAT_EQ(panel().NOSInput, 2.5f);
    EXPECT_FLOAT_EQ(c.car->boostInput, 2.5f);
    EXPECT_FLOAT_EQ(c.car->gasInput, 1.0f) << "nitrous opens the throttle with the gas pedal released";
    lift(1, object(panel().NOSButton));
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(c.car->boostInput, 1.0f);
}

TEST_F(TouchPanel, WritesBrakeSteeringHandbrakeAndHighBeamIntoTheCar) {
    TestCar c = carAndHud();
    // Four different finger ids hold four buttons at once. Half a second is enough for each to
    // fill, since 1 / 3 s is about 0.33 s.
    touch(0, object(panel().brakeButton));
    touch(1, object(panel().leftButton));
    touch(2, object(panel().handbrakeButton));
    touch(3, object(panel().headLightsButton));
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(c.car->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(c.car->steerInput, -1.0f);
    EXPECT_FLOAT_EQ(c.car->handbrakeInput, 1.0f);
    EXPECT_TRUE(c.car->highBeamHeadLightsOn);
    lift(3, object(panel().headLightsButton));
    step();
    EXPECT_FALSE(c.car->highBeamHeadLightsOn) << "the high beam is on only while held";

    // A car without control keeps its own inputs.
    c.car->canControl = false;
    c.car->steerInput = 0.25f;
    step();
    EXPECT_FLOAT_EQ(c.car->steerInput, 0.25f);
}

TEST_F(TouchPanel, BothSchemeFlagsSetMeansTheSteeringWheel) {
    TestCar c = carAndHud();
    settings().useAccelerometerForSteering = true;
    settings().useSteeringWheelForSteering = true;
    // The conflict is settled on the next frame by clearing the tilt flag in the settings
    // themselves, not just by ignoring it.
    step();
    EXPECT_FALSE(settings().useAccelerometerForSteering);
    EXPECT_TRUE(panel().steeringWheel->object().activeSelf());
    EXPECT_FALSE(object(panel().leftButton).activeSelf());
    EXPECT_FALSE(object(panel().rightButton).activeSelf());

    // Turning the wheel steers the car.
    step();
    const glm::vec2 centre = panel().steeringWheel->steeringWheelCenter;
    // The finger starts one unit right of the top and goes to the far right, a turn of about 89.6
    // degrees. Divided by the 270 degree limit that is 0.332, which the wheel rounds to 0.33.
    ui().pointerDown(0, hud.canvas->canvasToScreen(centre + glm::vec2(1, 150)));
    step();
    ui().pointerMove(0, hud.canvas->canvasToScreen(centre + glm::vec2(150, 0)));
    step(2);
    EXPECT_NEAR(panel().steeringWheelInput, 0.33f, 1e-6f);
    EXPECT_NEAR(c.car->steerInput, 0.33f, 1e-6f);
}

TEST_F(TouchPanel, InTiltModeTheBrakeTakesTheLeftButtonsPlaceAndComesBack) {
    carAndHud();
    engine::SceneObject& brake = object(panel().brakeButton);
    // Both places are read while the plain button scheme is active, before any move, so they serve
    // as the reference for the rest of the test.
    const glm::vec2 home = canvasPos(brake);
    const glm::vec2 left = canvasPos(object(panel().leftButton));
    // If the two places were close together, the distance checks below would pass without the
    // brake having moved.
    ASSERT_GT(glm::distance(home, left), 500.0f) << "the brake starts on the right thumb's side";
    EXPECT_FLOAT_EQ(panel().orgBrakeButtonPos.x, home.x);

    panel().ChangeController(1);
    step();
    EXPECT_NEAR(glm::distance(canvasPos(brake), left), 0.0f, 1e-3f);
    EXPECT_FALSE(object(panel().leftButton).activeSelf());
    EXPECT_FALSE(object(panel().rightButton).activeSelf());
    EXPECT_FALSE(panel().steeringWheel->object().activeSelf());

    panel().ChangeController(0);
    step();
    EXPECT_NEAR(glm::distance(canvasPos(brake), home), 0.0f, 1e-3f);
    EXPECT_TRUE(object(panel().leftButton).activeSelf());
    EXPECT_TRUE(object(panel().rightButton).activeSelf());

    // Tilt, then the wheel: the brake goes home as the wheel appears.
    panel().ChangeController(1);
    step();
    panel().ChangeController(2);
    step();
    EXPECT_NEAR(glm::distance(canvasPos(brake), home), 0.0f, 1e-3f);
}

TEST_F(TouchPanel, ChangeControllerSetsTheSchemeFlags) {
    carAndHud();
    struct Case {
        int index;
        bool tilt, wheel;
    };
    settings().useAccelerometerForSteering = false;
    settings().useSteeringWheelForSteering = false;
    // The cases run in this order on the same settings, each starting from the flags the last one
    // left. Indices 7 and -1 follow 2 and end with the wheel flag set, and 0 then clears both.
    for (Case c : {Case{1, true, false}, Case{2, false, true}, Case{7, false, true}, Case{-1, false, true},
                   Case{0, false, false}}) {
        // No step follows: the flags are already changed when ChangeController returns.
        panel().ChangeController(c.index);
        EXPECT_EQ(settings().useAccelerometerForSteering, c.tilt) << c.index;
        EXPECT_EQ(settings().useSteeringWheelForSteering, c.wheel) << c.index;
    }
}

TEST_F(TouchPanel, TiltSteersByTheSensorTimesTheSensitivityFromTheNeutralPose) {
    TestCar c = carAndHud();
    panel().ChangeController(1);
    // This reading becomes the neutral pose, so the later tilt is measured against a phone lying
    // flat.
    input.accelerometerReading({0.0f, 0.0f, -1.0f});  // lying flat
    step();
    panel().CaptureNeutralPose();
    // The z part is chosen to keep the reading at a length of 1 g: 0.3 squared is 0.09, and the
    // square root of 0.91 is about 0.954.
    input.accelerometerReading({0.3f, 0.0f, -std::sqrt(1.0f - 0.09f)});  // right edge dipped
    step();
    EXPECT_NEAR(panel().gyroInput, 0.6f, 1e-4f) << "0.3 g times the default sensitivity of 2";
    EXPECT_NEAR(c.car->steerInput, 0.6f, 1e-4f) << "no clamp, smoothing or dead zone";

    // The sensor reading does not change here; only the reference does, which brings the input
    // from 0.6 back to 0.
    panel().CaptureNeutralPose();  // held tilted, that is now level
    step();
    EXPECT_NEAR(panel().gyroInput, 0.0f, 1e-4f);

    panel().ChangeController(0);
    step();
    EXPECT_FLOAT_EQ(panel().gyroInput, 0.0f) << "only in tilt mode";
}

TEST_F(TouchPanel, OutsideMobileModeItHidesItsButtonsAndSwitchesOff) {
    // Set before the HUD is built, so the panel already meets keyboard mode on its first frame.
    settings().controllerType = VX_Settings::ControllerType::Keyboard;
    runningCar();
    buildHud();
    step(2);
    EXPECT_FALSE(panel().enabled());
    for (const auto* b : {&panel().gasButton, &panel().brakeButton, &panel().leftButton, &panel().rightButton,
                          &panel().handbrakeButton, &panel().NOSButton, &panel().headLightsButton})
        EXPECT_FALSE((*b)->object().activeSelf()) << (*b)->object().name();
    EXPECT_FALSE(panel().steeringWheel->object().activeSelf());
}

TEST_F(TouchPanel, DrivesCarsThatAppearLaterAndHidesNitrousForACarWithout) {
    // The order is the reverse of carAndHud(): the panel starts with no car at all and its list is
    // empty, which must not stop it from taking one in later.
    buildHud();
    step(2);
    EXPECT_TRUE(panel().carControllers.empty());
    TestCar c = runningCar();  // its spawn event asks the panel to look again
    ASSERT_EQ(panel().carControllers.size(), 1u);
    EXPECT_EQ(panel().carControllers[0].get(), c.car);
    touch(0, object(panel().gasButton));
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(c.car->gasInput, 1.0f);
    EXPECT_TRUE(object(panel().NOSButton).activeSelf()) << "without a race there is no player car to ask";
}

TEST_F(TouchPanel, MissingButtonsReadZero) {
    // GetInput is static and accepts a null button, which counts as one that is not pressed.
    EXPECT_FLOAT_EQ(game::VX_MobileButtons::GetInput(nullptr), 0.0f);
    TestCar c = carAndHud();
    // Any of these handles may be empty. Gas then reads 0 and boost stays at its resting 1.
    panel().gasButton = nullptr;
    panel().NOSButton = nullptr;
    panel().headLightsButton = nullptr;
    // Switched on beforehand, because a panel that wrote "not pressed" would turn the beam off.
    c.car->highBeamHeadLightsOn = true;
    step();
    EXPECT_FLOAT_EQ(c.car->gasInput, 0.0f);
    EXPECT_FLOAT_EQ(c.car->boostInput, 1.0f);
    EXPECT_TRUE(c.car->highBeamHeadLightsOn) << "without a headlight button the beams are left alone";
}

}  // namespace
