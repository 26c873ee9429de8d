#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using engine::PointerEvent;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::EventTrigger;
using engine::ui::Image;
using engine::ui::PointerEventType;
using engine::ui::RectTransform;
using engine::ui::Slider;
using uitest::PointerLog;
using uitest::UiFixture;
using Lines = std::vector<std::string>;

namespace {

using UiInput = UiFixture;

struct ClickCounter {
    explicit ClickCounter(Button& b) {
        b.onClick.subscribe([this] { ++count; });
    }
    int count = 0;
};

TEST_F(UiInput, AClickFiresOnceAndOnlyForDownAndUpOnTheSameButton) {
    Canvas& canvas = makeCanvas();
    Button& ok = makeButton("ok", canvas.object(), {400, 300});
    ClickCounter clicks(ok);

    tap(canvas, {400, 300});
    EXPECT_EQ(clicks.count, 1);

    // Pressed, dragged off and released elsewhere: no click.
    input().pointerDown(PointerEvent::kMouse, at(canvas, {400, 300}));
    input().pointerMove(PointerEvent::kMouse, at(canvas, {900, 900}));
    input().pointerUp(PointerEvent::kMouse, at(canvas, {900, 900}));
    EXPECT_EQ(clicks.count, 1);

    // The secondary mouse button does not press controls; a finger does.
    input().pointerDown(PointerEvent::kMouse, at(canvas, {400, 300}), 1);
    input().pointerUp(PointerEvent::kMouse, at(canvas, {400, 300}), 1);
    EXPECT_EQ(clicks.count, 1);
    tap(canvas, {350, 280}, 0);
    EXPECT_EQ(clicks.count, 2);

    // Moving within the button, even past the drag threshold, still clicks.
    input().pointerDown(3, at(canvas, {320, 270}));
    input().pointerMove(3, at(canvas, {480, 330}));
    input().pointerUp(3, at(canvas, {480, 330}));
    EXPECT_EQ(clicks.count, 3);

    // Two quick clicks after a pause: the second is a double click; the mouse entered once.
    engine.frame(0.5f);
    auto& log = ok.object().addComponent<PointerLog>(journal, "ok");
    tap(canvas, {400, 300});
    engine.frame(0.1f);
    tap(canvas, {400, 300});
    EXPECT_EQ(*journal, (Lines{"ok.enter", "ok.down", "ok.up", "ok.click", "ok.down", "ok.up", "ok.click"}));
    EXPECT_EQ(log.events[3].clickCount, 1);
    EXPECT_EQ(log.events.back().clickCount, 2);
    EXPECT_EQ(clicks.count, 5);
}

TEST_F(UiInput, ADragReportsItsMovementAndMovesASlider) {
    Canvas& canvas = makeCanvas(960, 540);  // half scale: one pixel is two canvas units
    // A track from x 300 to 700 with a fill and a handle positioned by their anchors.
    Slider& slider = makeImage("slider", canvas.object(), {500, 500}, {400, 40}).object().addComponent<Slider>();
    slider.setRange(0.0f, 10.0f);
    SceneObject& fill = scene().createObject("fill", &slider.object());
    auto& fillRt = fill.addComponent<RectTransform>();
    fillRt.setSizeDelta({0, 0});
    fill.addComponent<Image>();  // a raycast target over the track: its presses reach the slider
    SceneObject& handle = scene().createObject("handle", &slider.object());
    auto& handleRt = handle.addComponent<RectTransform>();
    handleRt.setSizeDelta({20, 0});
    slider.fillRect = &fillRt;
    slider.handleRect = &handleRt;
    std::vector<float> values;
    slider.onValueChanged.subscribe([&](float v) { values.push_back(v); });
    auto& log = slider.object().addComponent<PointerLog>(journal, "s");

    input().pointerDown(0, at(canvas, {400, 500}));  // a quarter along
    input().pointerMove(0, at(canvas, {403, 500}));  // within the drag threshold: no drag yet
    input().pointerMove(0, at(canvas, {600, 500}));
    input().pointerMove(0, at(canvas, {900, 800}));  // far off the slider: it keeps the drag
    input().pointerUp(0, at(canvas, {900, 800}));

    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_FLOAT_EQ(fillRt.anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(handleRt.anchorMin().x, 1.0f);
    // Leaving the slider's area exits it, but the drag stays with it.
    EXPECT_EQ(*journal, (Lines{"s.enter", "s.down", "s.drag", "s.exit", "s.drag", "s.up"}));
    ASSERT_EQ(log.events.size(), 6u);
    EXPECT_EQ(log.events[2].delta, glm::vec2(197, 0)) << "in canvas units";
    EXPECT_EQ(log.events[4].delta, glm::vec2(300, 300));
    EXPECT_EQ(log.events[4].position, glm::vec2(900, 800));
    EXPECT_EQ(log.events[4].pressPosition, glm::vec2(400, 500));
    EXPECT_EQ(log.events[4].pointerId, 0);

    slider.setInteractable(false);
    tap(canvas, {300, 500});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "a slider that is not interactable ignores pointers";
}

TEST_F(UiInput, AnEventTriggerWithDragCallbacksKeepsItsFinger) {
    // A steering wheel: pressed, turned by dragging around (and off) its image, let go.
    Canvas& canvas = makeCanvas();
    auto& wheel = makeImage("wheel", canvas.object(), {300, 300}, {300, 300}).object().addComponent<EventTrigger>();
    std::vector<std::string> seen;
    auto note = [&seen](const char* what) { return [&seen, what](const PointerEvent&) { seen.push_back(what); }; };
    wheel.add(PointerEventType::Down, note("down"));
    wheel.add(PointerEventType::BeginDrag, note("begin"));
    wheel.add(PointerEventType::Drag, note("drag"));
    wheel.add(PointerEventType::EndDrag, note("end"));
    wheel.add(PointerEventType::Up, note("up"));
    wheel.add(PointerEventType::Click, note("click"));
    EXPECT_TRUE(wheel.capturesPointer());

    input().pointerDown(2, at(canvas, {300, 400}));
    input().pointerMove(2, at(canvas, {400, 300}));
    input().pointerMove(2, at(canvas, {700, 100}));  // off the wheel
    input().pointerUp(2, at(canvas, {700, 100}));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag", "drag", "end", "up"}));

    seen.clear();
    tap(canvas, {300, 300}, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"})) << "no drag without movement";
}

TEST_F(UiInput, GroupsAndCanvasesDecideWhatTakesInput) {
    struct Setup {
        Canvas& canvas;
        CanvasGroup& group;
        Button& front;
    };
    struct Case {
        const char* name;
        std::function<void(Setup&)> change;
        int front, back;
    };
    const Case cases[] = {
        {"everything enabled", [](Setup&) {}, 1, 0},
        {"group not interactable: blocks, takes nothing", [](Setup& s) { s.group.interactable = false; }, 0, 0},
        {"group lets pointers through", [](Setup& s) { s.group.blocksRaycasts = false; }, 0, 1},
        {"disabled group component has no effect",
         [](Setup& s) {
             s.group.interactable = false;
             s.group.setEnabled(false);
         },
         1, 0},
        {"transparent group still takes input", [](Setup& s) { s.group.setAlpha(0.0f); }, 1, 0},
        {"disabled canvas", [](Setup& s) { s.canvas.setEnabled(false); }, 0, 0},
        {"front image not a raycast target", [](Setup& s) { s.front.getComponent<Image>()->raycastTarget = false; }, 0,
         1},
        {"front inactive", [](Setup& s) { s.front.object().setActive(false); }, 0, 1},
    };
    for (const Case& c : cases) {
        Canvas& canvas = makeCanvas(1920, 1080, c.name);
        ClickCounter back(makeButton("back", canvas.object(), {400, 300}));
        SceneObject& panel = makeRect("panel", canvas.object(), {400, 300}, {600, 400});
        auto& group = panel.addComponent<CanvasGroup>();
        Button& frontButton = makeButton("front", panel, {300, 200});
        ClickCounter front(frontButton);
        Setup s{canvas, group, frontButton};
        c.change(s);
        tap(canvas, {400, 300}, 0);
        EXPECT_EQ(front.count, c.front) << c.name;
        EXPECT_EQ(back.count, c.back) << c.name;
        canvas.object().setActive(false);
    }
}

TEST_F(UiInput, TwoFingersPressTwoButtonsAtOnce) {
    Canvas& canvas = makeCanvas();
    Button& gas = makeButton("gas", canvas.object(), {1700, 200});
    Button& brake = makeButton("brake", canvas.object(), {1400, 200});
    ClickCounter gasClicks(gas), brakeClicks(brake);

    input().pointerDown(0, at(canvas, {1700, 200}));
    input().pointerDown(1, at(canvas, {1400, 200}));
    EXPECT_TRUE(gas.isPressed());
    EXPECT_TRUE(brake.isPressed());
    EXPECT_EQ(input().pressed(0), &gas.object());
    EXPECT_EQ(input().pressed(1), &brake.object());
    EXPECT_EQ(gas.getComponent<Image>()->tint, gas.pressedColor);

    input().pointerUp(0, at(canvas, {1700, 200}));
    EXPECT_FALSE(gas.isPressed());
    EXPECT_TRUE(brake.isPressed()) << "lifting one finger leaves the other's press alone";
    EXPECT_EQ(gas.getComponent<Image>()->tint, gas.normalColor);
    input().pointerUp(1, at(canvas, {1400, 200}));
    EXPECT_EQ(gasClicks.count, 1);
    EXPECT_EQ(brakeClicks.count, 1);

    // Two fingers on one button: it stays pressed until both lift.
    input().pointerDown(0, at(canvas, {1650, 200}));
    input().pointerDown(1, at(canvas, {1750, 200}));
    input().pointerUp(0, at(canvas, {1650, 200}));
    EXPECT_TRUE(gas.isPressed());
    input().pointerUp(1, at(canvas, {1750, 200}));
    EXPECT_FALSE(gas.isPressed());
}

TEST_F(UiInput, AFingerSlidingFromOneButtonToAnotherMovesThePress) {
    Canvas& canvas = makeCanvas();
    Button& left = makeButton("left", canvas.object(), {300, 300});    // x 200..400
    Button& right = makeButton("right", canvas.object(), {600, 300});  // x 500..700
    left.object().addComponent<PointerLog>(journal, "L");
    right.object().addComponent<PointerLog>(journal, "R");
    ClickCounter leftClicks(left), rightClicks(right);

    input().pointerDown(0, at(canvas, {300, 300}));
    EXPECT_EQ(*journal, (Lines{"L.enter", "L.down"}));
    journal->clear();
    input().pointerMove(0, at(canvas, {450, 300}));  // the gap: nothing held
    EXPECT_EQ(*journal, (Lines{"L.up", "L.exit"}));
    EXPECT_FALSE(left.isPressed());
    journal->clear();
    input().pointerMove(0, at(canvas, {600, 300}));  // from nothing onto a button presses it
    EXPECT_EQ(*journal, (Lines{"R.enter", "R.down"}));
    EXPECT_TRUE(right.isPressed());
    journal->clear();
    input().pointerMove(0, at(canvas, {300, 300}));  // straight back across
    EXPECT_EQ(*journal, (Lines{"R.up", "R.exit", "L.enter", "L.down"}));
    EXPECT_TRUE(left.isPressed());
    EXPECT_FALSE(right.isPressed());
    journal->clear();
    input().pointerUp(0, at(canvas, {300, 300}));
    EXPECT_EQ(*journal, (Lines{"L.up", "L.exit"})) << "a press that slid on does not click";
    EXPECT_EQ(leftClicks.count + rightClicks.count, 0);
}

TEST_F(UiInput, TheTopmostTargetIsHitAndItsHandlerGetsTheEvents) {
    Canvas& canvas = makeCanvas();
    Button& under = makeButton("under", canvas.object(), {400, 300});
    Button& over = makeButton("over", canvas.object(), {450, 300});
    ClickCounter underClicks(under), overClicks(over);
    tap(canvas, {420, 300});
    EXPECT_EQ(overClicks.count, 1) << "the later sibling lies on top";
    over.transform().setAsFirstSibling();
    tap(canvas, {420, 300});
    EXPECT_EQ(underClicks.count, 1);

    // An icon inside the button is the raycast target; the event reaches the button above it,
    // and the icon's own components hear it too (but not enter: the mouse was already over
    // the button, and enter and exit follow the element).
    Image& icon = makeImage("icon", under.object(), {100, 50}, {40, 40});
    icon.object().addComponent<PointerLog>(journal, "icon");
    // A label on top is not a raycast target and hides nothing.
    auto& label = makeRect("label", canvas.object(), {400, 300}, {300, 200}).addComponent<engine::ui::Text>("Go");
    (void)label;
    tap(canvas, {400, 300});
    EXPECT_EQ(underClicks.count, 2);
    EXPECT_EQ(*journal, (Lines{"icon.down", "icon.up", "icon.click"}));

    // A canvas sorted above takes the point first; one sorted below does not.
    Canvas& below = makeCanvas(1920, 1080, "below");
    below.sortOrder = -1;
    ClickCounter belowClicks(makeButton("b", below.object(), {400, 300}));
    Canvas& above = makeCanvas(1920, 1080, "above");
    above.sortOrder = 5;
    ClickCounter aboveClicks(makeButton("a", above.object(), {400, 300}));
    tap(canvas, {400, 300});
    EXPECT_EQ(aboveClicks.count, 1);
    EXPECT_EQ(belowClicks.count + underClicks.count - 2, 0);
}

TEST_F(UiInput, APressEndsWithoutAClickWhenItsElementStopsTakingInput) {
    Canvas& canvas = makeCanvas();
    SceneObject& panel = makeRect("panel", canvas.object(), {400, 300}, {600, 400});
    auto& group = panel.addComponent<CanvasGroup>();
    Button& b = makeButton("b", panel, {300, 200});
    b.object().addComponent<PointerLog>(journal, "b");
    ClickCounter clicks(b);

    input().pointerDown(0, at(canvas, {400, 300}));
    group.interactable = false;
    input().refresh();
    EXPECT_EQ(*journal, (Lines{"b.enter", "b.down", "b.up", "b.exit"}));
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.getComponent<Image>()->tint, b.disabledColor);
    group.interactable = true;
    input().pointerUp(0, at(canvas, {400, 300}));
    EXPECT_EQ(clicks.count, 0);

    // Deactivated mid-press: its components are not called, the press is simply gone.
    input().pointerDown(0, at(canvas, {400, 300}));
    b.object().setActive(false);
    input().refresh();
    EXPECT_EQ(input().pressed(0), nullptr);
    b.object().setActive(true);
    input().pointerUp(0, at(canvas, {400, 300}));
    EXPECT_EQ(clicks.count, 0);

    // Lost focus: every press is released without a click.
    input().pointerDown(0, at(canvas, {400, 300}));
    input().pointerDown(1, at(canvas, {410, 300}));
    input().cancelAll();
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(clicks.count, 0);
}

}  // namespace
