// A button's click sound: from the main camera, through pause and silence; none without a camera.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/hud/BL_ButtonSound.h"
#include "tests/game/hud/HudFixture.h"

namespace {

// The test's own subscriber counts clicks separately from the sound component, so a silent click
// can be told from a tap that missed the button.
struct ButtonSound : hudtest::HudFixture {
    ButtonSound() {
        engine::SceneObject& canvasObject = scene().createObject("Canvas");
        canvas = &canvasObject.addComponent<engine::ui::Canvas>();
        canvas->setTargetSize(1920, 1080);
        engine::SceneObject& b = scene().createObject("Button", &canvasObject);
        b.addComponent<engine::ui::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {400, 150});
        b.addComponent<engine::ui::Image>();
        button = &b.addComponent<engine::ui::Button>();
        sound = &b.addComponent<game::BL_ButtonSound>();
        button->onClick.subscribe([this] { ++clicks; });
    }
    // Presses and releases at the centre of the 1920 by 1080 canvas, inside the centred 400 by 150
    // button. The point is converted to screen coordinates because the input works in those, and
    // the frame afterwards lets the audio move on.
    void tap() {
        auto& ui = engine::ui::UiInput::of(engine);
        const glm::vec2 p = canvas->canvasToScreen({960.0f, 540.0f});
        ui.pointerDown(-1, p);
        ui.pointerUp(-1, p);
        engine.frame(hudtest::kDt);
    }

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Button* button = nullptr;
    game::BL_ButtonSound* sound = nullptr;
    int clicks = 0;
};

TEST_F(ButtonSound, EachClickPlaysTheClickOnceFromTheCameraEvenWhileTheGameIsFrozenAndMuted) {
    engine.time().setTimeScale(0.0f);
    audio().setPaused(true);
    audio().setMasterVolume(0.0f);
    tap();
    ASSERT_EQ(clicks, 1);
    ASSERT_TRUE(sound->clickSound);
    EXPECT_EQ(sound->clickSound->object().name(), "UI_ButtonClick");
    EXPECT_EQ(sound->clickSound->object().parent()->parent(), camera);
    const auto voices = voicesOf("UI_ButtonClick");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 1.0f);
    // Copied before the second tap, which replaces the component's handle. That tap comes one
    // frame later, while the first click is still sounding, so two voices are expected.
    const auto first = sound->clickSound;
    tap();
    EXPECT_NE(sound->clickSound.get(), first.get()) << "a new source per click";
    EXPECT_EQ(voicesOf("UI_ButtonClick").size(), 2u);
}

TEST_F(ButtonSound, WithoutAMainCameraTheClickIsSilent) {
    // With its object inactive the camera no longer counts as the main camera. The click must
    // still reach its subscribers, with no source made.
    camera->setActive(false);
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(sound->clickSound);
}

}  // namespace
