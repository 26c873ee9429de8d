// The steering wheel widget, driven by real pointer events through the interface router.
#include <gtest/gtest.h>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/controls/VX_UISteeringWheelController.h"
#include "game/race/settings/FreshSettingsAssets.h"

using game::VX_UISteeringWheelController;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const glm::vec2 kCentre{400.0f, 300.0f};  // canvas units

class Wheel : public ::testing::Test {
protected:
    Wheel() {
        root_.write(game::VX_Settings::kResourcePath,
                    R"({"type": "VX_Settings", "controllerType": "Mobile", "useSteeringWheelForSteering": true})");
        engine.registerScene(0, {"Wheel", {}});
        engine.loadSceneNow(0);
        canvas = &engine.scene().createObject("Canvas").addComponent<engine::ui::Canvas>();
        canvas->setTargetSize(1920, 1080);
        engine::SceneObject& o = engine.scene().createObject("Wheel", &canvas->object());
        rect = &o.addComponent<engine::ui::RectTransform>();
        rect->place({0, 0}, kCentre, {400, 400});
        o.addComponent<engine::ui::Image>().shape = engine::ui::Shape::Ring;
        o.addComponent<engine::ui::CanvasGroup>();
        wheel = &o.addComponent<VX_UISteeringWheelController>();
        frame();  // sets itself up on its first frame
    }
    void frame(int n = 1) { engine.runFrames(n, kDt); }
    engine::ui::UiInput& ui() { return engine::ui::UiInput::of(engine); }
    glm::vec2 screen(glm::vec2 fromCentre) const { return canvas->canvasToScreen(kCentre + fromCentre); }
    void down(int id, glm::vec2 p) { ui().pointerDown(id, screen(p)); }
    void move(int id, glm::vec2 p) {
        ui().pointerMove(id, screen(p));
        frame();
    }
    void up(int id, glm::vec2 p) { ui().pointerUp(id, screen(p)); }

    testsupport::FreshSettingsAssets fresh_;
    testsupport::TempAssetRoot root_;
    engine::Engine engine;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    VX_UISteeringWheelController* wheel = nullptr;
};

TEST_F(Wheel, SetsItselfUpFromItsImage) {
    EXPECT_EQ(wheel->steeringWheelRect.get(), rect);
    EXPECT_TRUE(wheel->steeringWheelCanvasGroup);
    ASSERT_TRUE(wheel->eventTrigger);
    EXPECT_EQ(wheel->eventTrigger->count(engine::ui::PointerEventType::Down), 1);
    EXPECT_EQ(wheel->eventTrigger->count(engine::ui::PointerEventType::Drag), 1);
    EXPECT_EQ(wheel->eventTrigger->count(engine::ui::PointerEventType::EndDrag), 1);
    EXPECT_EQ(wheel->steeringWheelCenter, kCentre);
}

TEST_F(Wheel, TurningTheFingerClockwiseTurnsTheWheelRightAndTheImageWithIt) {
    down(0, {1, 150});  // at the top, just right of the centre line
    frame();
    EXPECT_TRUE(wheel->isSteeringWheelPressed());
    move(0, {150, 0});  // a quarter turn clockwise
    EXPECT_NEAR(wheel->steeringWheelAngle, 89.6f, 0.1f);
    move(0, {1, -150});  // another quarter, to the bottom
    EXPECT_NEAR(wheel->steeringWheelAngle, 179.2f, 0.2f);
    EXPECT_NEAR(rect->rotation(), -179.2f, 0.2f) << "a right turn is clockwise: negative canvas rotation";
    EXPECT_NEAR(wheel->input, 0.66f, 1e-6f);
    move(0, {-150, 0});  // on round the left side, still clockwise
    EXPECT_NEAR(wheel->steeringWheelAngle, 268.85f, 0.05f);
    move(0, {0, 150});  // past the limit
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270.0f);
    EXPECT_FLOAT_EQ(wheel->input, 1.0f);
    // Back anticlockwise on the left side.
    move(0, {-150, 0});
    EXPECT_NEAR(wheel->steeringWheelAngle, 180.0f, 0.1f);
}

TEST_F(Wheel, InputIsTheShareOfTheLimitInHundredthsWithHalvesToEven) {
    struct Case {
        float angle;
        float input;
    };
    for (Case c : {Case{135.0f, 0.5f}, Case{-300.0f, -1.0f}, Case{33.75f, 0.12f}, Case{-33.75f, -0.12f},
                   Case{1.0f, 0.0f}, Case{270.0f, 1.0f}}) {
        // Held with the finger on the centre: the angle is only clamped, not changed.
        wheel->steeringWheelPressed = true;
        wheel->steeringWheelTouchPos = kCentre;
        wheel->steeringWheelAngle = c.angle;
        frame();
        EXPECT_FLOAT_EQ(wheel->input, c.input) << c.angle;
    }
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270.0f);
}

TEST_F(Wheel, AFingerNearTheCentreDoesNotTurnIt) {
    down(0, {100, 0});
    frame();
    move(0, {0, -4.5f});  // within 5 units of the centre, at another angle
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
    move(0, {-3, 3});
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
    // Leaving the dead zone counts only the turn from the last angle seen inside it.
    move(0, {-100, 100});
    EXPECT_NEAR(wheel->steeringWheelAngle, 0.0f, 1e-3f);
}

TEST_F(Wheel, AReleasedWheelSpringsBackTwentyDegreesAFrame) {
    wheel->steeringWheelAngle = 50.0f;
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 30.0f);
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 10.0f);
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
    frame();
    EXPECT_FLOAT_EQ(rect->rotation(), 0.0f) << "the image follows";

    wheel->steeringWheelAngle = -15.0f;
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f) << "less than one step snaps to the centre";
    EXPECT_FLOAT_EQ(wheel->input, 0.0f);
}

TEST_F(Wheel, LetsGoWhenTheDragEndsOrTheFingerLiftsAndIgnoresASecondFinger) {
    down(0, {1, 150});
    move(0, {150, 0});
    down(1, {-150, 0});  // a second finger on the wheel does not take it over
    move(1, {0, -150});
    EXPECT_NEAR(wheel->steeringWheelAngle, 89.6f, 0.1f);
    up(1, {0, -150});
    EXPECT_TRUE(wheel->isSteeringWheelPressed());
    up(0, {150, 0});
    EXPECT_FALSE(wheel->isSteeringWheelPressed());

    // A tap without any movement lets go too, so the wheel can spring back.
    down(0, {0, 150});
    frame();
    up(0, {0, 150});
    EXPECT_FALSE(wheel->isSteeringWheelPressed());
    frame(5);
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
}

TEST_F(Wheel, KeysTurnItToFullLockAndReleaseIt) {
    wheel->SteerWithKeys(-1.0f);
    frame(20);  // a third of a second
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, -270.0f);
    EXPECT_FLOAT_EQ(wheel->input, -1.0f);
    wheel->SteerWithKeys(0.0f);
    frame(14);
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
}

TEST_F(Wheel, DoesNothingUnlessTheSettingsAskForItAndEmptiesWhenSwitchedOff) {
    wheel->steeringWheelAngle = 135.0f;
    game::VX_Settings::Instance()->useSteeringWheelForSteering = false;
    frame(3);
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 135.0f);
    wheel->setEnabled(false);
    EXPECT_FLOAT_EQ(wheel->input, 0.0f);
    EXPECT_FALSE(wheel->isSteeringWheelPressed());
}

}  // namespace
