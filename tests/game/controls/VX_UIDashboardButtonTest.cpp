// Dashboard buttons: what each type does to the cars and the game, and their colours.
#include <gtest/gtest.h>

#include "engine/render/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/controls/VX_UIDashboardButton.h"
#include "game/vehicle/controller/CarFixture.h"

using game::VX_UIDashboardButton;
using Type = VX_UIDashboardButton::ButtonType;
using vehicletest::TestCar;

namespace {

// Builds dashboard buttons of each type, clicks them and checks the effect on the running car, the
// time scale or the render quality. button() assembles the scene object and runs one frame, after
// which a click acts on the car that the test created beforehand. Changes to lights, aids and
// indicators show at once, while gear shifts and an engine start need simulated seconds to finish.
// Some types also colour their image to match the state they control.
class DashboardButtons : public vehicletest::CarWorld {
protected:
    VX_UIDashboardButton& button(Type type) {
        engine::SceneObject& o = scene().createObject("Dashboard Button");
        o.addComponent<engine::ui::Image>();
        o.addComponent<engine::ui::Button>();
        auto& b = o.addComponent<VX_UIDashboardButton>();
        // The type is set before the first frame, so the component already knows it when it
        // starts.
        b._buttonType = type;
        frames(1);  // started: listening to its button
        return b;
    }
    engine::Color colour(const VX_UIDashboardButton& b) { return b.getComponent<engine::ui::Image>()->color; }
    // Raises the interface button's own event, which tests the listener too; the tests that call
    // OnClicked() directly skip that link.
    void click(VX_UIDashboardButton& b) { b.getComponent<engine::ui::Button>()->onClick.raise(); }
};

TEST_F(DashboardButtons, HeadlightsCycleLowThenBothThenOffAndColourTheButton) {
    TestCar c = runningCar();
    VX_UIDashboardButton& lights = button(Type::Headlights);
    // The two flags form a cycle of three: off and off, low only, low and high, then off and off
    // again.
    click(lights);
    EXPECT_TRUE(c.car->lowBeamHeadLightsOn);
    EXPECT_FALSE(c.car->highBeamHeadLightsOn);
    EXPECT_EQ(colour(lights), VX_UIDashboardButton::kOnColor);
    click(lights);
    EXPECT_TRUE(c.car->lowBeamHeadLightsOn);
    EXPECT_TRUE(c.car->highBeamHeadLightsOn);
    click(lights);
    EXPECT_FALSE(c.car->lowBeamHeadLightsOn);
    EXPECT_FALSE(c.car->highBeamHeadLightsOn);
    EXPECT_EQ(colour(lights), VX_UIDashboardButton::kOffColor);
}

TEST_F(DashboardButtons, AidTogglesAndIndicators) {
    TestCar c = runningCar();
    struct Case {
        Type type;
        bool game::VX_CarControllerV3::*field;
    };
    for (Case k : {Case{Type::ABS, &game::VX_CarControllerV3::ABS}, Case{Type::ESP, &game::VX_CarControllerV3::ESP},
                   Case{Type::TCS, &game::VX_CarControllerV3::TCS},
                   Case{Type::SH, &game::VX_CarControllerV3::steeringHelper}}) {
        VX_UIDashboardButton& b = button(k.type);
        // The default of each aid is not assumed. The first click must flip whatever was there and
        // the second must restore it.
        const bool before = c.car->*k.field;
        b.OnClicked();
        EXPECT_NE(c.car->*k.field, before) << static_cast<int>(k.type);
        // The colour follows the field's new value, so an aid that starts on turns the button to
        // the off colour at the first click.
        EXPECT_EQ(colour(b), c.car->*k.field ? VX_UIDashboardButton::kOnColor : VX_UIDashboardButton::kOffColor);
        b.OnClicked();
        EXPECT_EQ(c.car->*k.field, before);
    }

    using I = game::VX_CarControllerV3::IndicatorsOn;
    VX_UIDashboardButton& left = button(Type::LeftIndicator);
    VX_UIDashboardButton& hazard = button(Type::HazardLights);
    left.OnClicked();
    EXPECT_EQ(c.car->indicatorsOn, I::Left);
    // Hazard replaces a running left indicator with All; only a click while All is active switches
    // everything off.
    hazard.OnClicked();
    EXPECT_EQ(c.car->indicatorsOn, I::All);
    hazard.OnClicked();
    EXPECT_EQ(c.car->indicatorsOn, I::Off);
    button(Type::RightIndicator).OnClicked();
    EXPECT_EQ(c.car->indicatorsOn, I::Right);
    EXPECT_EQ(colour(left), (engine::Color{1, 1, 1, 1})) << "indicator buttons keep their colour";
}

TEST_F(DashboardButtons, GearDownFromFirstSelectsReverseAndGearUpLeavesIt) {
    settings().useAutomaticGear = false;  // nothing shifts by itself
    TestCar c = runningCar();
    // Gear 0 is first gear. Reverse is not a gear number of its own: it is gear 0 with direction
    // -1.
    c.car->currentGear = 0;
    VX_UIDashboardButton& down = button(Type::GearDown);
    VX_UIDashboardButton& up = button(Type::GearUp);
    down.OnClicked();
    // A shift takes time, so each click is followed by 0.4 s before the result is read or the next
    // click is made.
    seconds(0.4f);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_EQ(c.car->direction, -1);
    down.OnClicked();  // in reverse: reverse again
    seconds(0.4f);
    EXPECT_EQ(c.car->direction, -1);
    // From reverse, the first click up only restores direction 1 and stays in gear 0. It takes a
    // second click to reach gear 1.
    up.OnClicked();
    seconds(0.4f);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_EQ(c.car->direction, 1);
    up.OnClicked();
    seconds(0.4f);
    EXPECT_EQ(c.car->currentGear, 1);
    // Gears count from 0, so the top one is totalGears - 1. The check below runs right after the
    // click, before a shift would have had time to finish.
    c.car->currentGear = c.car->totalGears - 1;
    up.OnClicked();
    EXPECT_FALSE(c.car->changingGear) << "no gear above the top one";
}

TEST_F(DashboardButtons, SlowMotionTogglesBetweenAFifthAndFullSpeed) {
    VX_UIDashboardButton& slow = button(Type::SlowMo);
    slow.OnClicked();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.2f);
    slow.OnClicked();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    // Only a scale of 0.2 leads back to 1. From 0.5 the button goes to 0.2, just as it does from
    // full speed.
    engine.time().setTimeScale(0.5f);
    slow.OnClicked();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.2f) << "any other scale goes to slow motion";
    engine.time().setTimeScale(1.0f);
}

TEST_F(DashboardButtons, QualityButtonsSetLowMediumAndHigh) {
    for (auto [type, level] : {std::pair{Type::Low, 1}, std::pair{Type::Med, 3}, std::pair{Type::High, 5}}) {
        button(type).OnClicked();
        EXPECT_EQ(engine.service<engine::Quality>().level(), level);
    }
}

TEST_F(DashboardButtons, StartKillsAndRestartsTheEngine) {
    TestCar c = runningCar();
    VX_UIDashboardButton& start = button(Type::Start);
    start.OnClicked();
    EXPECT_FALSE(c.car->engineRunning);
    start.OnClicked();
    // Stopping takes effect at once, but starting takes a while, so the engine is only checked
    // after 1.2 s.
    seconds(1.2f);
    EXPECT_TRUE(c.car->engineRunning);
}

TEST_F(DashboardButtons, TheGearLeverDrivesNeutralAndReverse) {
    settings().useAutomaticGear = false;
    TestCar c = runningCar();
    engine::SceneObject& o = scene().createObject("Gear Lever");
    // The scrollbar sits on a child of the lever object, and the component must find it there by
    // itself; gearSlider is not set by the test.
    engine::SceneObject& track = scene().createObject("Track", &o);
    auto& lever = track.addComponent<engine::ui::Scrollbar>();
    // Three steps leave the positions 0, 0.5 and 1, which select forward, neutral and reverse in
    // that order.
    lever.setNumberOfSteps(3);
    auto& b = o.addComponent<VX_UIDashboardButton>();
    b._buttonType = Type::Gear;
    frames(1);
    ASSERT_EQ(b.gearSlider.get(), &lever);

    // Moving the scrollbar is enough to put the car in neutral and turn on semi-automatic
    // shifting; no frame is needed before the check.
    lever.setValue(0.5f);
    EXPECT_TRUE(c.car->NGear);
    EXPECT_TRUE(c.car->semiAutomaticGear);
    EXPECT_EQ(b.gearDirection, 1);
    lever.setValue(1.0f);
    seconds(0.4f);
    EXPECT_FALSE(c.car->NGear);
    EXPECT_EQ(c.car->direction, -1);
    lever.setValue(0.0f);
    seconds(0.4f);
    EXPECT_EQ(c.car->direction, 1);
    EXPECT_EQ(c.car->currentGear, 0);
    // Every equality or ordering comparison with NaN is false, so such a value matches no lever
    // position. It is passed in directly, not through the scrollbar.
    b.ChangeGear(std::nanf(""));
    EXPECT_EQ(b.gearDirection, 0) << "a value that is not a number is ignored";

    // Semi-automatic shifting lasts only while the lever is enabled, and disabling gives it up
    // without waiting for a frame.
    b.setEnabled(false);
    EXPECT_FALSE(c.car->semiAutomaticGear);
}

}  // namespace
