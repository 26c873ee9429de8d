// The race read-outs: text formats, the refresh rate and the sliding panels.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/controls/FixedFormat.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/race/BL_PlayerHandler.h"
#include "tests/game/controls/HudFixture.h"

using controlstest::HudWorld;
using game::FixedFormat;
using game::VX_UIDashboardDisplay;

namespace {

// Checks the number formatter first, then the race read-outs that show a player's values through
// the HUD. The Readouts fixture builds the HUD before it creates the player, so the display learns
// of the player from the spawn event. From then on the tests write to the player's fields and let
// time run: texts are renewed at a fixed rate, while panels slide a little on every frame.
TEST(FixedFormat, RoundsToTheGivenDecimalsWithAPoint) {
    struct Case {
        float value;
        int decimals;
        const char* shown;
    };
    // 99.96 carries over into an extra digit, and 0.0051 and 0.0049 lie on either side of the
    // rounding point. -3.25 is exact in binary, a true tie, and goes to the even digit: -3.2.
    // Large values show neither an exponent nor digit grouping.
    for (Case c : {Case{1234.56f, 0, "1235"}, Case{0.0f, 0, "0"}, Case{99.96f, 1, "100.0"}, Case{2.04f, 1, "2.0"},
                   Case{1.23456f, 2, "1.23"}, Case{0.0051f, 2, "0.01"}, Case{0.0049f, 2, "0.00"}, Case{12.0f, 2, "12.00"},
                   Case{-3.25f, 1, "-3.2"}, Case{1e9f, 0, "1000000000"}})
        EXPECT_EQ(FixedFormat(c.value, c.decimals), c.shown) << c.value << " F" << c.decimals;
}

class Readouts : public HudWorld {
protected:
    Readouts() {
        buildHud();
        step();
        // Created last on purpose: the display is already listening when the player appears. The
        // scene owns the component, so this is only a pointer to it.
        player = &scene().createObject("Player").addComponent<game::BL_PlayerHandler>();
    }
    VX_UIDashboardDisplay& display() { return *hud.readouts; }
    const std::string& shown(const engine::Handle<engine::ui::Text>& t) { return t->text(); }
    float x(const engine::Handle<engine::ui::Image>& panel) {
        return panel->getComponent<engine::ui::RectTransform>()->anchoredPosition().x;
    }

    game::BL_PlayerHandler* player = nullptr;
};

TEST_F(Readouts, FindsThePanelBehindEachText) {
    EXPECT_EQ(display().comboMImage->object().name(), "Combo Panel");
    EXPECT_EQ(display().highSpeedImage->object().name(), "High Speed Panel");
    EXPECT_EQ(display().oppositeDirectionImage->object().name(), "Wrong Side Panel");
    EXPECT_EQ(display().timeAttackImage->object().name(), "Time Attack Panel");
    EXPECT_EQ(display().bombRect->object().name(), "Bomb Bar");
    EXPECT_EQ(display().handler.get(), player) << "the player's spawn event named it";
}

TEST_F(Readouts, TextsRefreshTwentyFiveTimesASecondInTheirFormats) {
    player->score = 1234.56f;
    player->speed = 87.4f;
    player->distance = 1.23456f;
    player->highSpeedCurrent = 3.14f;
    player->opposideDirectionCurrent = 0.96f;
    player->timeLeft = 42.05f;
    player->combo = 3;
    // Texts are renewed every 0.04 s, so 0.1 s is sure to include a refresh after the fields were
    // set.
    stepSeconds(0.1f);
    EXPECT_EQ(shown(display().score), "1235");
    EXPECT_EQ(shown(display().speed), "87");
    EXPECT_EQ(shown(display().distance), "1.23");
    EXPECT_EQ(shown(display().highSpeed), "3.1");
    EXPECT_EQ(shown(display().oppositeDirection), "1.0");
    // The nearest float to 42.05 lies slightly below it, so this is not a tie and rounds down to
    // 42.0.
    EXPECT_EQ(shown(display().timeLeft), "42.0");
    EXPECT_EQ(shown(display().combo), "3");

    // A score that changes every frame is shown anew 25 times a second.
    int refreshes = 0;
    std::string last = shown(display().score);
    // Fifty frames of 0.02 s make one second, with a refresh on about every second frame. The
    // tolerance of 1 covers where in that rhythm the count begins.
    for (int frame = 0; frame < 50; ++frame) {
        // The score moves by a whole point each frame, so with no decimals shown every refresh
        // gives a different text and can be counted.
        player->score = static_cast<float>(frame + 1);
        step();
        if (shown(display().score) != last) ++refreshes;
        last = shown(display().score);
    }
    EXPECT_NEAR(refreshes, 25, 1);
}

TEST_F(Readouts, PanelsSlideInWhileTheyHaveSomethingToShow) {
    const float comboHome = display().comboDefPos.x;
    const float highHome = display().highSpeedDefPos.x;
    EXPECT_FLOAT_EQ(x(display().comboMImage), comboHome - 500.0f) << "the race begins with the panels hidden";
    EXPECT_FLOAT_EQ(x(display().highSpeedImage), highHome + 500.0f);
    // The hidden places differ: combo waits 500 units to the left, high speed 500 to the right and
    // the bomb bar 1000 to the left.
    EXPECT_FLOAT_EQ(display().bombRect->anchoredPosition().x, display().bombDefPos.x - 1000.0f);
    player->combo = 2;
    step(2);
    // The remaining distance shrinks to 0.9 of itself per frame: 500, then 450, then 405 units
    // from home after two frames.
    EXPECT_NEAR(x(display().comboMImage), comboHome - 500.0f * std::pow(0.9f, 2.0f), 1e-2f)
        << "each frame a tenth of the way (0.02 s x 5) in";
    struct Case {
        int combo;
        float highSpeed;
        bool comboIn, highIn;
    };
    // The limits are strict: a combo of 1 and a high speed of 0.1 stay hidden, while 2 and 0.11
    // bring the panels in. The last case starts with both panels shown, so it tests the way back
    // out.
    for (Case c : {Case{1, 0.1f, false, false}, Case{2, 0.11f, true, true}, Case{0, 0.0f, false, false}}) {
        player->combo = c.combo;
        player->highSpeedCurrent = c.highSpeed;
        // After 150 frames less than 0.001 of the 500 units is left. The slide only approaches its
        // goal, hence the tolerance.
        stepSeconds(3.0f);
        EXPECT_NEAR(x(display().comboMImage), c.comboIn ? comboHome : comboHome - 500.0f, 0.1f) << c.combo;
        EXPECT_NEAR(x(display().highSpeedImage), c.highIn ? highHome : highHome + 500.0f, 0.1f) << c.highSpeed;
    }
    player->bombTriggered = true;
    player->opposideDirectionCurrent = 1.0f;
    stepSeconds(3.0f);
    EXPECT_NEAR(display().bombRect->anchoredPosition().x, display().bombDefPos.x, 0.2f);
    EXPECT_NEAR(x(display().oppositeDirectionImage), display().oppositeDirectionDefPos.x, 0.1f);
}

TEST_F(Readouts, NothingMovesOrChangesBeforeAPlayerIsKnown) {
    player->object().setActive(false);
    // The fixture has already announced a player, so the handle is emptied by hand to return to
    // the state before one was known.
    display().handler = nullptr;
    const float comboHome = x(display().comboMImage);
    const std::string before = shown(display().score);
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(x(display().comboMImage), comboHome);
    EXPECT_EQ(shown(display().score), before);
}

}  // namespace
