/*
 * Operates toggles, a slider, a scrollbar and buttons on a canvas, and checks their values, the
 * events they raise and what they show. Toggles, the scrollbar and the copied button are driven by
 * taps or a finger at canvas positions, while the slider is driven through its setters. Listeners
 * append to local lists or counters, so a test can check the order and number of events as well as
 * the final state. Some results appear as soon as a setter returns; a change made through a
 * CanvasGroup is given a frame before it is checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using engine::SceneObject;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::Direction;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Scrollbar;
using engine::ui::Slider;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;
using uitest::UiFixture;

namespace {

using UiWidgets = UiFixture;

// The boxes are centred at x = 200, 500 and 800, and each listener records its index with + or -.
// The listeners are attached before the first frame, so the exact list checked later also shows
// that setting up the group raises no change and turns nothing on by itself.
TEST_F(UiWidgets, AToggleGroupKeepsOneToggleOn) {
    Canvas& canvas = makeCanvas();
    auto& group = scene().createObject("group", &canvas.object()).addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Image& box = makeImage("t" + std::to_string(i), canvas.object(), {200.0f + 300 * i, 300}, {100, 100});
        Toggle& t = box.object().addComponent<Toggle>();
        t.graphic = &makeImage("check", box.object(), {50, 50}, {60, 60});
        t.setGroup(&group);
        t.onValueChanged.subscribe([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    engine.frame(0.016f);
    EXPECT_FALSE(toggles[0]->graphic->enabled()) << "the mark shows only while on";

    tap(canvas, {200, 300});
    tap(canvas, {500, 300});
    // The second tap raises two events, and the toggle losing its place reports before the one
    // taking it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[1]->graphic->enabled());
    EXPECT_FALSE(toggles[0]->graphic->enabled());

    // With allowSwitchOff still false, tapping the toggle that is on must not leave the group
    // empty; the same tap after the flag is set does turn it off.
    tap(canvas, {500, 300});
    EXPECT_TRUE(toggles[1]->isOn()) << "the group's only toggle that is on stays on";
    group.allowSwitchOff = true;
    tap(canvas, {500, 300});
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST_F(UiWidgets, SliderValuesAreClampedRoundedAndShown) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // Worked rows: 3.6 with whole numbers rounds to 4, and 4/10 = 0.4. Zero in -5..5 lies halfway,
    // giving 0.5. The range 2..2 has no width, so 9 clamps to 2 and the normalized value is
    // defined as 0 instead of dividing by zero.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, 7, 1, 1},     {0, 1, false, -3, 0, 0},
        {0, 10, true, 3.6f, 4, 0.4f},       {-5, 5, false, 0, 0, 0.5f}, {2, 2, false, 9, 2, 0},
    };
    Canvas& canvas = makeCanvas();
    Slider& slider = makeImage("slider", canvas.object(), {500, 500}, {400, 40}).object().addComponent<Slider>();
    auto& fill = scene().createObject("fill", &slider.object()).addComponent<RectTransform>();
    slider.fillRect = &fill;
    for (const Case& c : cases) {
        slider.setWholeNumbers(c.whole);
        slider.setRange(c.min, c.max);
        // The value goes in last, so it is limited by this row's range and rounding instead of the
        // previous row's.
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set << " in " << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fill.anchorMax().x, c.normalized) << "the fill reaches the value";
    }

    slider.direction = Direction::RightToLeft;
    // Whole numbers must be off here, or 0.3 would round to 0 and the fill would be empty.
    slider.setWholeNumbers(false);
    slider.setRange(0, 1);
    slider.setValue(0.3f);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.7f) << "right to left: the fill grows from the right";
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);

    engine::LogCapture capture;
    // NaN cannot be clamped into a range, so the slider keeps its last good value and logs one
    // warning.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
}

// The handle is 300/3 = 100 tall, so its centre travels from y 400 to 600 and the three steps 0,
// 0.5 and 1 sit at 400, 500 and 600. A finger at 520 is at 120/200 = 0.6, which snaps to 0.5.
TEST_F(UiWidgets, AScrollbarSnapsToItsStepsUnderTheFinger) {
    Canvas& canvas = makeCanvas();
    // A vertical gear lever: a track 300 tall (y 350..650) with a handle a third of it.
    Scrollbar& lever = makeImage("lever", canvas.object(), {1700, 500}, {80, 300}).object().addComponent<Scrollbar>();
    lever.direction = Direction::BottomToTop;
    lever.setSize(1.0f / 3.0f);
    lever.setNumberOfSteps(3);
    auto& handle = scene().createObject("handle", &lever.object()).addComponent<RectTransform>();
    // A zero size delta makes the handle fill exactly the span between its anchors, so the anchors
    // alone say where it is.
    handle.setSizeDelta({0, 0});
    lever.handleRect = &handle;
    std::vector<float> values;
    lever.onValueChanged.subscribe([&](float v) { values.push_back(v); });

    input().pointerDown(0, at(canvas, {1700, 400}));  // the bottom stop
    input().pointerMove(0, at(canvas, {1700, 520}));  // nearest to the middle stop
    input().pointerMove(0, at(canvas, {1700, 900}));  // far above: the top stop
    input().pointerUp(0, at(canvas, {1700, 900}));
    // The press at the bottom stop and the release add no entries: only a changed value is
    // reported.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
    // At value 1 the handle takes the top third of the track, from 1 - 1/3 to 1.
    EXPECT_NEAR(handle.anchorMin().y, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(handle.anchorMax().y, 1.0f, 1e-6f);
}

TEST_F(UiWidgets, ATintShowsStateAndACopiedButtonHasItsOwnListeners) {
    Canvas& canvas = makeCanvas();
    Button& b = makeButton("b", canvas.object(), {400, 300});
    Image& face = *b.getComponent<Image>();
    EXPECT_EQ(face.tint, b.normalColor);
    b.setInteractable(false);
    EXPECT_EQ(face.tint, b.disabledColor);
    b.setInteractable(true);
    auto& group = canvas.object().addComponent<engine::ui::CanvasGroup>();
    group.interactable = false;
    engine.frame(0.016f);
    EXPECT_EQ(face.tint, b.disabledColor) << "a group that forbids interaction shows within a frame";
    group.interactable = true;
    // This frame lets the button become usable again before it is copied and tapped.
    engine.frame(0.016f);

    int originalClicks = 0;
    b.onClick.subscribe([&] { ++originalClicks; });
    SceneObject& copy = scene().instantiate(b.object(), &canvas.object());
    // The copy is moved away from the original so that the tap can reach only one of them.
    copy.getComponent<RectTransform>()->setAnchoredPosition({900, 300});
    int copyClicks = 0;
    copy.getComponent<Button>()->onClick.subscribe([&] { ++copyClicks; });
    tap(canvas, {900, 300});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0) << "the copy does not call the original's listeners";
    EXPECT_EQ(copy.getComponent<Button>()->targetGraphic.get(), copy.getComponent<Image>())
        << "the copy tints its own image";
}

}  // namespace
