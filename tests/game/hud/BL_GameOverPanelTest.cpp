// The results panel as the race scene gets it: shown a real second after the run ends,
// figures written and paid once, labels sliding in one after another and money counting
// up, all while the game's time stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

#include "content/hud/ResultsPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/BL_CountAnimation.h"
#include "game/hud/BL_GameOverPanel.h"
#include "game/race/BL_PlayerHandler.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using game::BL_ButtonSlideAnimation;
using game::BL_GameOverPanel;
using hudtest::kDt;

struct Results : hudtest::HudFixture {
    Results() {
        props->_totalDistanceMoneyMP = 100;
        props->_totalNearMissMoneyMP = 50;
        props->_totalOverspeedMoneyMP = 10;
        props->_totalOppositeDirectionMP = 20;
        panel = &content::hud::buildResultsPanel(scene().createObject("Gameover Canvas"));
        // The player's tallies; the handler stays idle in a scene without race read-outs.
        player = &scene().createObject("Player").addComponent<game::BL_PlayerHandler>();
        player->score = 1234.7f;
        player->distance = 0.5f;
        player->nearMisses = 7;
        player->highSpeedTotal = 9.87f;
        player->opposideDirectionTotal = 5.0f;
    }
    // The run ends and the race freezes the game, as the race controller and pause menu do.
    void endRun() {
        game::BL_PlayerHandler::OnPlayerDied.raise(player);
        engine.time().setTimeScale(0.0f);
    }
    std::string text(const engine::Handle<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    engine::SceneObject& row(const char* name) {
        return panel->Content->transform().find(std::string("Rows/") + name)->object();
    }
    BL_ButtonSlideAnimation& slide(const char* name) { return *row(name).getComponent<BL_ButtonSlideAnimation>(); }
    glm::vec2 position(const char* name) {
        return row(name).getComponent<engine::ui::RectTransform>()->anchoredPosition();
    }

    BL_GameOverPanel* panel = nullptr;
    game::BL_PlayerHandler* player = nullptr;
};

constexpr const char* kChain[] = {"Score", "Distance", "Near Misses", "High Speed", "Oncoming Lane", "Total", "Buttons"};

TEST_F(Results, TheExampleRunReadsAndPaysAsWrittenAndIsCreditedExactlyOnce) {
    prefs->setInt("Currency", 1000);
    endRun();
    runSeconds(0.95f);
    EXPECT_FALSE(panel->Content->activeSelf()) << "hidden for a real second";
    EXPECT_EQ(prefs->getInt("Currency"), 1000);

    runSeconds(0.1f);
    ASSERT_TRUE(panel->Content->activeInHierarchy());
    EXPECT_EQ(text(panel->totalDistance), "0.50");
    EXPECT_EQ(text(panel->totalNearMiss), "7");
    EXPECT_EQ(text(panel->totalOverspeed), "9.9");
    EXPECT_EQ(text(panel->totalOppositeDirection), "5.0");
    EXPECT_EQ(prefs->getInt("Currency"), 1598) << "paid when the figures are written, before any animation";
    EXPECT_EQ(text(panel->totalMoney), "0") << "the total counts up from 0";

    runSeconds(30.0f);
    EXPECT_EQ(text(panel->totalScore), "1234");
    EXPECT_EQ(text(panel->totalDistanceMoney), "50");
    EXPECT_EQ(text(panel->totalNearMissMoney), "350");
    EXPECT_EQ(text(panel->totalOverspeedMoney), "98");
    EXPECT_EQ(text(panel->totalOppositeDirectionMoney), "100");
    EXPECT_EQ(text(panel->totalMoney), "598");
    EXPECT_EQ(text(panel->totalDistance), "0.50") << "tallies with decimals do not count";

    // A second report of the end of the run pays nothing more.
    game::BL_PlayerHandler::OnPlayerDied.raise(player);
    runSeconds(3.0f);
    EXPECT_EQ(prefs->getInt("Currency"), 1598);
    EXPECT_TRUE(panel->paid());
}

TEST_F(Results, LabelsSlideInOneAfterAnotherOnRealTimeWhileTheGameIsFrozen) {
    endRun();
    while (!panel->Content->activeSelf() && engine.time().realtimeSinceStartup() < 5.0) engine.frame(kDt);
    // Every label waits beyond the screen edge it comes from.
    EXPECT_EQ(position("Distance").x, -1000.0f);
    EXPECT_EQ(position("Near Misses").x, 1000.0f);
    EXPECT_EQ(position("Score").y, 500.0f);
    EXPECT_EQ(position("Buttons").y, -500.0f);

    std::map<std::string, glm::vec2> waiting;
    for (const char* name : kChain) waiting[name] = position(name);
    std::vector<std::string> finished;
    for (int frame = 0; frame < 60 * 30 && finished.size() < std::size(kChain); ++frame) {
        engine.frame(kDt);
        for (const char* name : kChain)
            if (slide(name).endedAnimation && std::find(finished.begin(), finished.end(), name) == finished.end())
                finished.push_back(name);
        // A label leaves its start only once the one before it has finished.
        for (size_t i = 1; i < std::size(kChain); ++i)
            if (!slide(kChain[i - 1]).endedAnimation) {
                EXPECT_EQ(position(kChain[i]), waiting[kChain[i]]) << kChain[i];
            }
    }
    EXPECT_EQ(finished, std::vector<std::string>(std::begin(kChain), std::end(kChain)));
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    for (const char* name : kChain) {
        EXPECT_EQ(position(name), slide(name).originalPosition) << name;
        EXPECT_FALSE(slide(name).enabled()) << name << " switched itself off when done";
    }
}

TEST_F(Results, APayoutBeyondWhatTheCurrencyHoldsFillsItInsteadOfWrappingRound) {
    prefs->setInt("Currency", INT_MAX - 100);
    endRun();
    runSeconds(1.1f);
    EXPECT_EQ(prefs->getInt("Currency"), INT_MAX);
}

TEST_F(Results, NothingIsShownOrPaidForARunThatEndedWhileThePanelWasSwitchedOff) {
    panel->setEnabled(false);
    endRun();
    runSeconds(2.0f);
    EXPECT_FALSE(panel->Content->activeSelf());
    EXPECT_FALSE(prefs->hasKey("Currency"));
}

}  // namespace
