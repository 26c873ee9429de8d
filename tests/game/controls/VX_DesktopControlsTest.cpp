// Keys and gamepads press the same on-screen buttons a finger does.
#include <gtest/gtest.h>

#include "tests/game/controls/HudFixture.h"

using controlstest::HudWorld;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;
using vehicletest::TestCar;

namespace {

// Feeds simulated keyboard and gamepad events into the engine's input and checks that they reach
// the car through the touch panel. Each test calls carAndHud() first: it starts a car, builds the
// HUD and runs two frames before panel() is used. An event shows up as a held on-screen button
// after a step, and the button's value then flows through the panel into the car's inputs. In
// wheel and tilt mode the same arrow keys move the steering wheel or the simulated phone instead.
class DesktopControls : public HudWorld {
protected:
    TestCar carAndHud() {
        TestCar c = runningCar();
        buildHud();
        step(2);
        return c;
    }
    bool held(const engine::Handle<game::VX_UIController>& b) { return b->pressing; }
    void key(KeyCode k, bool down) { input.keyboardKey(k, down); }
};

TEST_F(DesktopControls, KeysPressTheOnScreenButtons) {
    TestCar c = carAndHud();
    struct Case {
        KeyCode key;
        engine::Handle<game::VX_UIController> game::VX_MobileButtons::*button;
    };
    using P = game::VX_MobileButtons;
    for (Case k : {Case{KeyCode::UpArrow, &P::gasButton}, Case{KeyCode::W, &P::gasButton},
                   Case{KeyCode::DownArrow, &P::brakeButton}, Case{KeyCode::S, &P::brakeButton},
                   Case{KeyCode::LeftArrow, &P::leftButton}, Case{KeyCode::A, &P::leftButton},
                   Case{KeyCode::RightArrow, &P::rightButton}, Case{KeyCode::D, &P::rightButton},
                   Case{KeyCode::Space, &P::handbrakeButton}, Case{KeyCode::LeftShift, &P::NOSButton},
                   Case{KeyCode::RightShift, &P::NOSButton}, Case{KeyCode::N, &P::NOSButton},
                   Case{KeyCode::F, &P::NOSButton}, Case{KeyCode::H, &P::headLightsButton},
                   Case{KeyCode::K, &P::headLightsButton}}) {
        // The pointer to member picks the handle out of the live panel, so one loop covers keys
        // that share a button, such as W and the up arrow.
        const auto& button = panel().*k.button;
        key(k.key, true);
        step();
        EXPECT_TRUE(held(button)) << engine::keyName(k.key);
        key(k.key, false);
        // A full button empties in 0.2 s at 5 per second, so 0.3 s leaves it at zero before the
        // next key on the same button.
        stepSeconds(0.3f);
        EXPECT_FALSE(held(button)) << engine::keyName(k.key);
    }

    // Held keys drive through the buttons' own smoothing.
    key(KeyCode::UpArrow, true);
    key(KeyCode::RightArrow, true);
    stepSeconds(0.2f);
    // The button rises by 3 per second: 0.2 s x 3 = 0.6. The next 0.3 s would take it to 1.5, but
    // it stops at 1.
    EXPECT_NEAR(panel().gasButton->input, 0.6f, 1e-4f);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(c.car->gasInput, 1.0f);
    EXPECT_FLOAT_EQ(c.car->steerInput, 1.0f);
}

TEST_F(DesktopControls, AKeyAndAFingerOnOneButtonBothHoldIt) {
    carAndHud();
    engine::SceneObject& gas = panel().gasButton->object();
    touch(0, gas);
    key(KeyCode::W, true);
    step();
    // Releasing the key drops only the key's own hold; finger 0 is still down on the same button.
    key(KeyCode::W, false);
    step();
    EXPECT_TRUE(held(panel().gasButton)) << "the finger still holds it";
    lift(0, gas);
    EXPECT_FALSE(held(panel().gasButton));
}

TEST_F(DesktopControls, AGamepadPressesThemToo) {
    carAndHud();
    input.gamepadConnected(0);
    input.gamepadAxisMotion(0, GamepadAxis::RightTrigger, 1.0f);
    input.gamepadAxisMotion(0, GamepadAxis::LeftX, -0.9f);
    input.gamepadButton(0, GamepadButton::RightShoulder, true);
    input.gamepadButton(0, GamepadButton::X, true);
    input.gamepadButton(0, GamepadButton::LeftShoulder, true);
    step();
    EXPECT_TRUE(held(panel().gasButton));
    EXPECT_TRUE(held(panel().leftButton));
    EXPECT_TRUE(held(panel().NOSButton));
    EXPECT_TRUE(held(panel().handbrakeButton));
    EXPECT_TRUE(held(panel().headLightsButton));
    // One axis serves both steering buttons, so going from -0.9 to 0.3 must release the left one
    // without pressing the right one.
    input.gamepadAxisMotion(0, GamepadAxis::LeftX, 0.3f);  // not far enough to press
    step();
    EXPECT_FALSE(held(panel().leftButton));
    EXPECT_FALSE(held(panel().rightButton));
}

TEST_F(DesktopControls, InWheelModeTheKeysTurnTheWheelAndInTiltModeTheyTiltTheDevice) {
    TestCar c = carAndHud();
    panel().ChangeController(2);
    step(2);
    key(KeyCode::LeftArrow, true);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(panel().steeringWheel->input, -1.0f);
    EXPECT_FLOAT_EQ(c.car->steerInput, -1.0f);
    EXPECT_FALSE(held(panel().leftButton)) << "hidden buttons are not pressed";
    key(KeyCode::LeftArrow, false);
    // Once released, the wheel springs back 20 degrees a frame, so full lock at 270 takes 14
    // frames.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(c.car->steerInput, 0.0f);

    panel().ChangeController(1);
    // Taken before the key goes down, so the tilt that follows is measured from the untilted pose.
    panel().CaptureNeutralPose();
    key(KeyCode::RightArrow, true);
    stepSeconds(0.5f);  // the simulated phone tilts to its 45 degree limit
    // sin 45 degrees is about 0.707, and the sensitivity of 2 makes it about 1.414. The car
    // receives that value as it is, beyond the 1.0 that buttons stop at.
    EXPECT_NEAR(panel().gyroInput, 2.0f * std::sin(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(c.car->steerInput, panel().gyroInput, 1e-6f);
}

}  // namespace
