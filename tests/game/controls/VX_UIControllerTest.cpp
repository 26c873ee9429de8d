// A touch button's value: its rise and fall rates, several fingers, keys, switching off.
#include <gtest/gtest.h>

#include "engine/assets/TempAssetRoot.h"
#include "engine/core/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "game/controls/VX_UIController.h"
#include "game/race/settings/FreshSettingsAssets.h"

using game::VX_UIController;

namespace {

// Runs a single button in a bare engine with fixed 0.02 s frames and checks how its value follows
// its holds. Fingers and a key each add a hold, and pressing stays true while one is left. Frames
// then move input towards 1 or 0 at the rates from the settings, so a test changes the holds first
// and runs time afterwards.
constexpr float kDt = 0.02f;

engine::PointerEvent finger(int id) {
    engine::PointerEvent e;
    e.pointerId = id;
    return e;
}

class UIButton : public ::testing::Test {
protected:
    UIButton() {
        // The asset gives only its type, so the tests run on the default rates unless they set
        // others. It is written before the scene is loaded and the button is created.
        root_.write(game::VX_Settings::kResourcePath, R"({"type": "VX_Settings"})");
        engine.registerScene(0, {"Buttons", {}});
        engine.loadSceneNow(0);
        button_ = &engine.scene().createObject("Gas").addComponent<VX_UIController>();
    }
    VX_UIController& button() { return *button_; }
    // Adding a half rounds to the nearest frame count. Without it, a quotient just under 3 for
    // 0.06 / 0.02 would be cut to 2.
    void seconds(float s) { engine.runFrames(static_cast<int>(s / kDt + 0.5f), kDt); }

    // Members are destroyed in reverse order, so the engine goes before the asset folder and the
    // settings helper.
    testsupport::FreshSettingsAssets fresh_;
    testsupport::TempAssetRoot root_;
    engine::Engine engine;
    VX_UIController* button_ = nullptr;
};

TEST_F(UIButton, RisesAtTheSensitivityAndFallsAtTheGravity) {
    button().onPointerDown(finger(0));
    seconds(0.2f);
    EXPECT_NEAR(button().input, 0.6f, 1e-5f) << "3 per second";
    seconds(0.2f);
    EXPECT_FLOAT_EQ(button().input, 1.0f) << "held on, it stays at 1";
    button().onPointerUp(finger(0));
    seconds(0.1f);
    EXPECT_NEAR(button().input, 0.5f, 1e-5f) << "5 per second";
    seconds(0.1f);
    EXPECT_FLOAT_EQ(button().input, 0.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(button().input, 0.0f) << "and stays at 0";
}

TEST_F(UIButton, TheRatesComeFromTheSettings) {
    game::VX_Settings::Instance()->UIButtonSensitivity = 10.0f;
    game::VX_Settings::Instance()->UIButtonGravity = 1.0f;
    button().onPointerDown(finger(0));
    // Three frames at 10 per second give 3 x 0.02 x 10 = 0.6. Ten frames at 1 per second then take
    // 0.2 away, leaving 0.4.
    seconds(0.06f);
    EXPECT_NEAR(button().input, 0.6f, 1e-5f);
    button().onPointerUp(finger(0));
    seconds(0.2f);
    EXPECT_NEAR(button().input, 0.4f, 1e-5f);
}

TEST_F(UIButton, StaysHeldUntilTheLastFingerOrKeyLetsGo) {
    button().onPointerDown(finger(0));
    button().onPointerDown(finger(1));
    button().onPointerUp(finger(0));
    EXPECT_TRUE(button().pressing) << "the second finger still holds it";
    // The key goes down before the last finger lifts, so the button is never without a hold in
    // between.
    button().SetKeyHeld(true);
    button().onPointerUp(finger(1));
    EXPECT_TRUE(button().pressing) << "the key still holds it";
    button().SetKeyHeld(false);
    EXPECT_FALSE(button().pressing);

    button().OnPress(true);
    EXPECT_TRUE(button().pressing);
    button().OnPress(false);
    EXPECT_FALSE(button().pressing);
}

TEST_F(UIButton, SwitchingOffLetsGoAndEmptiesIt) {
    button().onPointerDown(finger(0));
    button().SetKeyHeld(true);
    seconds(0.2f);
    button().setEnabled(false);
    // No frame runs between the switch and these checks, so disabling itself must clear the value
    // and the holds.
    EXPECT_FLOAT_EQ(button().input, 0.0f);
    EXPECT_FALSE(button().pressing);
    EXPECT_FALSE(button().keyHeld());
    button().setEnabled(true);
    // A hold that had survived would bring the value back to 0.6 in this time.
    seconds(0.2f);
    EXPECT_FLOAT_EQ(button().input, 0.0f) << "no finger or key survives the switch";
}

}  // namespace
