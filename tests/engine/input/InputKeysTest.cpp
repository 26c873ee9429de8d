// Keys: held state and the one-frame down and up edges, from the keyboard, from gamepad
// buttons bound to keys, and by name.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One key's whole state, with a generated comparison so that a single expectation checks held,
// down and up together.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// Reads all three through the const interface, so looking at a key does not use up its edges.
Seen seen(const Input& input, KeyCode key) { return {input.getKey(key), input.getKeyDown(key), input.getKeyUp(key)}; }

TEST(InputKeys, DownAndUpAreTrueOnlyInTheFrameAfterTheChange) {
    Input input;
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, false}));

    input.keyboardKey(KeyCode::Space, true);
    // Events are collected until beginFrame, so code that asks twice within one frame gets the
    // same answer.
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, false})) << "nothing changes inside a frame";
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{true, true, false}));
    input.keyboardKey(KeyCode::Space, true);  // the platform's key repeat
    input.beginFrame(kFrame);
    // A second press report without a release between them gives no new down edge.
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{true, false, false}));

    input.keyboardKey(KeyCode::Space, false);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, true}));
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, false}));

    // Tapped between two frames: both edges, never held.
    input.keyboardKey(KeyCode::F9, true);
    // The end state equals the start state, so comparing held states between frames would miss
    // this tap. Both edges have to be remembered from the events themselves.
    input.keyboardKey(KeyCode::F9, false);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::F9), (Seen{false, true, true}));
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, false}));
}

TEST(InputKeys, NamesAreReadAsKeyCodeNamesWithoutRegardToCase) {
    engine::LogCapture log;
    Input input;
    input.keyboardKey(KeyCode::F9, true);
    input.keyboardKey(KeyCode::LeftShift, true);
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.getKeyDown("f9"));
    EXPECT_TRUE(input.getKey("F9"));
    EXPECT_TRUE(input.getKey("leftshift"));
    EXPECT_FALSE(input.getKey("space"));
    EXPECT_TRUE(input.anyKey());
    EXPECT_TRUE(input.anyKeyDown());
    // Names that are recognised, in whatever case, leave nothing in the log.
    EXPECT_TRUE(log.lines().empty());

    // Case is ignored but spaces are not: the name is "LeftShift", so "left shift" is unknown and
    // reads as false.
    EXPECT_FALSE(input.getKey("left shift"));
    EXPECT_FALSE(input.getKeyDown("left shift"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << "an unknown name is reported once";
}

TEST(InputKeys, GamepadButtonsPressTheirKeysAlongsideTheKeyboard) {
    Input input;
    // Button A is bound to Return without any setup here, so the pad alone gives that key a full
    // press with its down edge.
    input.gamepadButton(4, GamepadButton::A, true);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Return), (Seen{true, true, false}));
    EXPECT_TRUE(input.getGamepadButton(GamepadButton::A));

    // The keyboard holds Return too: letting go of one keeps it held.
    input.keyboardKey(KeyCode::Return, true);
    // A key is held while at least one source holds it, and its edges belong to that combined
    // state. The keyboard joining gives no second down edge, and the pad leaving gives no up edge;
    // that comes when the last source lets go.
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Return), (Seen{true, false, false}));
    input.gamepadButton(4, GamepadButton::A, false);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Return), (Seen{true, false, false}));
    input.keyboardKey(KeyCode::Return, false);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::Return), (Seen{false, false, true}));

    // A rebound button; the d-pad drives the axes through the arrow keys.
    input.setButtonKey(GamepadButton::Y, KeyCode::N);
    input.gamepadButton(4, GamepadButton::Y, true);
    input.gamepadButton(4, GamepadButton::DpadRight, true);
    // A longer frame than kFrame, so that the arrow key behind the d-pad moves the axis by a round
    // 3 * 0.1 = 0.3.
    input.beginFrame(0.1f);
    EXPECT_TRUE(input.getKeyDown(KeyCode::N));
    // After the rebinding, Y presses N and not C.
    EXPECT_FALSE(input.getKey(KeyCode::C));
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5f);

    // Unplugged while held: released.
    input.gamepadDisconnected(4);
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::N), (Seen{false, false, true}));
    EXPECT_EQ(seen(input, KeyCode::RightArrow), (Seen{false, false, true}));
    EXPECT_FALSE(input.getGamepadButton(GamepadButton::Y));
}

TEST(InputKeys, ReleasingEverythingGivesUpEdgesForWhatWasHeld) {
    Input input;
    input.keyboardKey(KeyCode::W, true);
    // X stands behind the Space key checked below, so a key held just by a pad is released too.
    input.gamepadButton(0, GamepadButton::X, true);
    input.mouseButton(0, true, {5.0f, 5.0f});
    input.mouseButton(1, true, {5.0f, 5.0f});
    input.beginFrame(kFrame);
    input.releaseAll();
    // The releases show up as edges in the next frame, like ordinary events.
    input.beginFrame(kFrame);
    // The pointer is still listed for this one frame, as Canceled and not Ended, so that code
    // acting on a lifted finger or button can tell the two apart.
    EXPECT_EQ(input.findPointer(engine::Pointer::kMouseId)->phase, engine::PointerPhase::Canceled);
    EXPECT_EQ(seen(input, KeyCode::W), (Seen{false, false, true}));
    EXPECT_EQ(seen(input, KeyCode::Space), (Seen{false, false, true}));
    EXPECT_TRUE(input.getMouseButtonUp(1));
    EXPECT_FALSE(input.anyKey());

    // Counts as a new press and not as a repeat, although no release event for W was ever
    // reported.
    input.keyboardKey(KeyCode::W, true);  // and keys work again afterwards
    input.beginFrame(kFrame);
    EXPECT_EQ(seen(input, KeyCode::W), (Seen{true, true, false}));
}

}  // namespace
