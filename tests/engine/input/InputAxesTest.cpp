// Named axes: key smoothing over time, gamepad dead zones and scales, pointer motion.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using engine::GamepadAxis;
using engine::Input;
using engine::KeyCode;

namespace {

// At the default rate of 3 per second, a key moves an axis by 0.3 in one step.
constexpr float kStep = 0.1f;

// Holds exactly these keys (of those the tables use) for `frames` frames of kStep.
void hold(Input& input, std::set<KeyCode> keys, int frames) {
    // Reports every one of the four keys, down or up, so keys held by an earlier call are let go
    // without a separate release.
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D})
        input.keyboardKey(k, keys.count(k) != 0);
    for (int i = 0; i < frames; ++i) input.beginFrame(kStep);
}

struct Step {
    std::set<KeyCode> keys;
    int frames;
};

TEST(InputAxes, KeysMoveTheValueAtSensitivityAndGravityAndSnapOnReversal) {
    const KeyCode R = KeyCode::RightArrow, L = KeyCode::LeftArrow;
    // A case plays its steps in order and then compares the smoothed value and the raw target.
    // Reversing shows the snap: two frames right give 0.6, then left drops it to 0 and moves on to
    // -0.3 in the same frame. With both keys down the target is 0, so 0.9 falls at gravity to 0.6
    // while raw reads 0 at once.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        float value;
        float raw;
    };
    // "Horizontal": sensitivity 3 and gravity 3 per second, snap.
    const Case cases[] = {
        {"one frame held", {{{R}, 1}}, 0.3f, 1.0f},
        {"two frames held", {{{R}, 2}}, 0.6f, 1.0f},
        {"held long enough to reach the end", {{{R}, 5}}, 1.0f, 1.0f},
        {"released falls back at gravity", {{{R}, 2}, {{}, 1}}, 0.3f, 0.0f},
        {"released settles at 0", {{{R}, 2}, {{}, 3}}, 0.0f, 0.0f},
        {"reversing snaps to 0 first", {{{R}, 2}, {{L}, 1}}, -0.3f, -1.0f},
        {"the alternative key drives it too", {{{KeyCode::D}, 1}}, 0.3f, 1.0f},
        {"both ways at once target 0", {{{R}, 3}, {{R, L}, 1}}, 0.6f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new Input per case, since the smoothed value carries over from frame to frame.
        Input input;
        for (const Step& s : c.steps) hold(input, s.keys, s.frames);
        EXPECT_NEAR(input.getAxis("Horizontal"), c.value, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), c.raw) << c.what;
    }
}

TEST(InputAxes, ADefinedAxisUsesItsOwnRatesAndMayNotSnap) {
    Input input;
    engine::AxisDefinition steer;
    steer.name = "Steer";
    steer.negativeKey = KeyCode::LeftArrow;
    steer.positiveKey = KeyCode::RightArrow;
    steer.sensitivity = 5.0f;
    steer.gravity = 1.0f;
    // Without snap the value travels back through its current position: 0.5 after one frame, 0.4
    // after a release at gravity 1, then 0.4 - 0.5 = -0.1 on the left key.
    steer.snap = false;
    input.defineAxis(steer);

    hold(input, {KeyCode::RightArrow}, 1);
    EXPECT_NEAR(input.getAxis("Steer"), 0.5f, 1e-5f);
    hold(input, {}, 1);
    EXPECT_NEAR(input.getAxis("Steer"), 0.4f, 1e-5f);
    hold(input, {KeyCode::LeftArrow}, 1);  // no snap: passes through from 0.4
    EXPECT_NEAR(input.getAxis("Steer"), -0.1f, 1e-5f);
    // The same keys also drive "Horizontal" at its own rates: 0.3, back to 0, then -0.3.
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.3f) << "the built-in axis is untouched";
}

TEST(InputAxes, UnknownAxesReadZeroWithOneLogLinePerName) {
    engine::LogCapture log;
    Input input;
    input.beginFrame(kStep);
    EXPECT_EQ(input.getAxis("Throttle"), 0.0f);
    EXPECT_EQ(input.getAxisRaw("Throttle"), 0.0f);
    EXPECT_EQ(input.getAxis("Throttle"), 0.0f);
    // Three reads through two functions share one line, because the report is kept per name and
    // not per call.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("Throttle"));
}

TEST(InputAxes, GamepadSticksAndTriggersFeedTheAxesPastTheirDeadZone) {
    struct Case {
        const char* what;
        std::vector<std::pair<GamepadAxis, float>> pad;
        float horizontal;
        float vertical;
    };
    // The part beyond the dead zone is stretched to the full range. The figures fit a dead zone of
    // 0.19: (0.595 - 0.19) / (1 - 0.19) = 0.5. The stick's Y is negative when pushed up, so its
    // sign is turned for "Vertical"; the triggers count as plus and minus on that axis, and the
    // sum is limited to 1.
    const Case cases[] = {
        {"inside the dead zone", {{GamepadAxis::LeftX, 0.15f}, {GamepadAxis::LeftY, -0.1f}}, 0.0f, 0.0f},
        {"half way past the dead zone", {{GamepadAxis::LeftX, 0.595f}}, 0.5f, 0.0f},
        {"full left", {{GamepadAxis::LeftX, -1.0f}}, -1.0f, 0.0f},
        {"stick pushed up is forward", {{GamepadAxis::LeftY, -1.0f}}, 0.0f, 1.0f},
        {"right trigger accelerates", {{GamepadAxis::RightTrigger, 1.0f}}, 0.0f, 1.0f},
        {"left trigger brakes", {{GamepadAxis::LeftTrigger, 0.595f}}, 0.0f, -0.5f},
        {"both triggers cancel", {{GamepadAxis::RightTrigger, 1.0f}, {GamepadAxis::LeftTrigger, 1.0f}}, 0.0f, 0.0f},
        {"stick and trigger add up to the end",
         {{GamepadAxis::LeftY, -1.0f}, {GamepadAxis::RightTrigger, 1.0f}},
         0.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        Input input;
        // Motion is reported before beginFrame, which turns it into the values read below.
        for (const auto& [axis, value] : c.pad) input.gamepadAxisMotion(3, axis, value);
        input.beginFrame(kStep);
        EXPECT_NEAR(input.getAxis("Horizontal"), c.horizontal, 1e-5f) << c.what;
        EXPECT_NEAR(input.getAxis("Vertical"), c.vertical, 1e-5f) << c.what;
        EXPECT_NEAR(input.getAxisRaw("Vertical"), c.vertical, 1e-5f) << c.what << ": sticks are not smoothed";
    }
}

TEST(InputAxes, TheControlPushedFurthestWinsAndADisconnectedPadLetsGo) {
    Input input;
    input.gamepadAxisMotion(1, GamepadAxis::LeftX, 0.595f);   // 0.5 right
    input.gamepadAxisMotion(2, GamepadAxis::LeftX, -0.838f);  // 0.8 left
    hold(input, {KeyCode::RightArrow}, 1);                    // keys: 0.3 right
    // The value with the largest size wins, whatever its sign: -0.8 beats 0.5 and 0.3. Raw
    // compares unsmoothed targets, where the held key already counts as a full 1.0.
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f) << "the keys' target is furthest";

    input.gamepadDisconnected(2);
    hold(input, {KeyCode::RightArrow}, 1);
    // The key value kept growing while a pad was in front: now 0.6, it beats the 0.5 of the
    // remaining pad.
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.6f, 1e-5f);
    input.gamepadDisconnected(1);
    hold(input, {}, 1);
    // With no pad left, the value is the released key's fall from 0.6 by one step of gravity.
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(input.gamepadCount(), 0);
}

TEST(InputAxes, PointerAxesFollowTheMouseAndTheFirstFingerForOneFrame) {
    Input input;
    input.mouseMotion({110.0f, 95.0f}, {10.0f, -5.0f});
    input.mouseMotion({112.0f, 95.0f}, {2.0f, 0.0f});
    input.beginFrame(kStep);
    // Motions within a frame add up: 10 + 2 = 12 pixels, at 0.1 per pixel, give 1.2. Y is turned
    // over, so -5 pixels read as 0.5.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.5f) << "moving up the screen is positive";
    input.beginFrame(kStep);
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f) << "motion counts for one frame";

    input.fingerDown(1, 7, {100.0f, 100.0f});
    input.fingerDown(1, 8, {300.0f, 100.0f});
    input.beginFrame(kStep);
    input.fingerMotion(1, 8, {400.0f, 100.0f});  // the second finger moves no axis
    input.fingerMotion(1, 7, {120.0f, 130.0f});
    input.beginFrame(kStep);
    // Finger deltas come from positions: 100 to 120 is 20 pixels, giving 2.0, and 30 pixels down
    // give -3.0.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -3.0f);

    input.fingerUp(1, 7, {120.0f, 130.0f});  // now the other finger leads
    input.fingerMotion(1, 8, {390.0f, 100.0f});
    input.beginFrame(kStep);
    // Counts just the new motion from 400 to 390. The 100 pixels this finger moved while it was
    // second are not made up for.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), -1.0f);
}

}  // namespace
