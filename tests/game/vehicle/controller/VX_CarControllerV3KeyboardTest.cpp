// Keyboard mode: the axes and keys the controller reads itself.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/vehicle/controller/CarFixture.h"

using engine::KeyCode;
using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

class VX_CarControllerV3Keyboard : public CarWorld {
protected:
    // Keyboard mode is chosen in the constructor, before a test makes its car.
    VX_CarControllerV3Keyboard() {
        settings().controllerType = game::VX_Settings::ControllerType::Keyboard;
    }
    // Advances the input and the world together, one step at a time. Adding 0.5 rounds the step
    // count to the nearest whole number, so a quotient that lands just under an integer does not
    // lose a step.
    void hold(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / vehicletest::kStep + 0.5f); ++i) {
            input.beginFrame(vehicletest::kStep);
            frames(1);
        }
    }
    // The key is down for one step and up for the next, so two taps in a row count as two separate
    // presses.
    void tap(KeyCode key) {
        input.keyboardKey(key, true);
        hold(vehicletest::kStep);
        input.keyboardKey(key, false);
        hold(vehicletest::kStep);
    }
    engine::Input& input = engine.service<engine::Input>();
};

TEST_F(VX_CarControllerV3Keyboard, AxesKeysAndTogglesReachTheDriverInputs) {
    settings().useAutomaticGear = false;  // no auto-reverse: the pedals keep their meaning
    TestCar c = runningCar();
    input.keyboardKey(KeyCode::DownArrow, true);
    input.keyboardKey(KeyCode::F, true);
    input.keyboardKey(KeyCode::Space, true);
    // The inputs are read after a full second, so the test does not depend on how quickly they
    // build up.
    hold(1.0f);
    EXPECT_FLOAT_EQ(c.car->gasInput, -1.0f);
    EXPECT_FLOAT_EQ(c.car->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(c.car->_gasInput(), 0.0f) << "the creep throttle does not outweigh a full reverse axis";
    EXPECT_FLOAT_EQ(c.car->boostInput, 2.5f);
    EXPECT_FLOAT_EQ(c.car->handbrakeInput, 1.0f);
    input.keyboardKey(KeyCode::DownArrow, false);
    input.keyboardKey(KeyCode::F, false);
    input.keyboardKey(KeyCode::Space, false);
    hold(1.0f);
    // Boost rests at 1 rather than 0, unlike the handbrake.
    EXPECT_FLOAT_EQ(c.car->boostInput, 1.0f);
    EXPECT_FLOAT_EQ(c.car->handbrakeInput, 0.0f);

    tap(KeyCode::L);
    EXPECT_TRUE(c.car->lowBeamHeadLightsOn);
    tap(KeyCode::L);
    EXPECT_FALSE(c.car->lowBeamHeadLightsOn);

    tap(KeyCode::E);
    EXPECT_EQ(c.car->indicatorsOn, VX_CarControllerV3::IndicatorsOn::Right);
    // The right indicator is still on here, and the key goes straight to All without passing
    // through Off.
    tap(KeyCode::Z);
    EXPECT_EQ(c.car->indicatorsOn, VX_CarControllerV3::IndicatorsOn::All);
    tap(KeyCode::Z);
    EXPECT_EQ(c.car->indicatorsOn, VX_CarControllerV3::IndicatorsOn::Off);

    // Manual shifting: up, down, and down from first into reverse.
    ASSERT_EQ(c.car->currentGear, 1);
    tap(KeyCode::LeftShift);
    // A shift takes time to complete, so each tap is followed by a wait before the gear is read.
    hold(0.4f);
    EXPECT_EQ(c.car->currentGear, 2);
    // Two downshifts take the index from 2 to 0, which is first gear.
    tap(KeyCode::LeftControl);
    hold(0.4f);
    tap(KeyCode::LeftControl);
    hold(0.4f);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_EQ(c.car->direction, 1);
    // Reverse has no index of its own: another downshift from first leaves currentGear at 0 and
    // turns direction to -1.
    tap(KeyCode::LeftControl);
    hold(0.4f);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_EQ(c.car->direction, -1);

    tap(KeyCode::I);
    EXPECT_FALSE(c.car->engineRunning) << "the start key stops a running engine";
}

}  // namespace
