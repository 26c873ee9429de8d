// The race's HUD panels as built for the race scene: thumb-sized buttons, results labels
// that wait beyond the screen's edges on any phone shape and rest on screen, and a whole
// run ending in a paid, frozen results screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/hud/PanelWidgets.h"
#include "content/hud/PausePanel.h"
#include "content/hud/ResultsPanel.h"
#include "content/hud/ScorePopups.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/render/Quality.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/garage/BL_OptionsHandler.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"
#include "game/hud/BL_GameOverPanel.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The shipped day race with its HUD, pop-ups, results and pause panels.
struct RaceWithPanels : ::testing::Test {
    // The in-memory store goes in before the scene loads, so the panels read and write their
    // settings there and no test leaves anything behind for the next. One frame is then run so
    // that the freshly loaded objects have started before a test touches them.
    RaceWithPanels() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
        EXPECT_TRUE(engine.loadSceneNow(content::kRaceDayScene));
        engine.frame(kDt);
    }
    // The argument asks for inactive objects too, which matters because the results and options
    // panels start out hidden.
    template <class T>
    T* find() {
        return engine.scene().findObjectOfType<T>(true);
    }
    std::vector<engine::ui::Canvas*> canvases() {
        std::vector<engine::ui::Canvas*> out;
        engine.scene().findObjectsOfType(out, true);
        return out;
    }
    // Every canvas gets the new size, so that no panel is still laid out for the previous screen.
    void setScreen(int width, int height) {
        for (engine::ui::Canvas* c : canvases()) c->setTargetSize(width, height);
    }

    engine::Engine engine;
    // Borrowed from the engine, which owns the store, so it is valid only as long as the engine
    // is.
    engine::SettingsStore* prefs = nullptr;
};

TEST_F(RaceWithPanels, EveryButtonIsBigEnoughForAThumb) {
    // Show everything so every button is laid out.
    auto* panel = find<game::BL_GameOverPanel>();
    panel->Content->setActive(true);
    auto* options = find<game::BL_OptionsHandler>();
    options->pausedButtons->setActive(true);
    options->optionsMenu->setActive(true);
    std::vector<engine::ui::Button*> buttons;
    // Searched without the flag for inactive objects, so the panels switched on above are what
    // bring their buttons into the count. The minimum adds up to 18.
    engine.scene().findObjectsOfType(buttons);
    EXPECT_GE(buttons.size(), 1u + 5u + 1u + 9u + 2u) << "pause, menu, back, options rows, results";
    for (engine::ui::Button* b : buttons) {
        const glm::vec2 size = b->getComponent<engine::ui::RectTransform>()->size();
        EXPECT_GE(size.y, 130.0f) << b->object().name();
        EXPECT_GE(size.x, 130.0f) << b->object().name();
    }
}

TEST_F(RaceWithPanels, TheOptionsPanelLightsTheChosenLevelAndShowsEachStoredSwitch) {
    auto* options = find<game::BL_OptionsHandler>();
    options->OptionsMenu(true);
    engine.frame(kDt);
    // The buttons are reached by path below the options menu, so these names must match the ones
    // the panel was built with.
    auto buttonNamed = [&](const char* name) {
        return options->optionsMenu->transform().find(std::string("Panel/") + name)->object().getComponent<engine::ui::Button>();
    };
    // A level counts as lit only when its image has exactly the shared button colour.
    auto lit = [&](const char* name) {
        return buttonNamed(name)->getComponent<engine::ui::Image>()->color == content::hud::kButtonColor;
    };
    auto state = [&](const char* name) {
        return buttonNamed(name)->object().transform().find("State")->object().getComponent<engine::ui::Text>()->text();
    };
    // Raising the event runs the button's handlers without any touch input. The frame after it
    // gives the panel a chance to redraw its state.
    buttonNamed("HIGH Button")->onClick.raise();
    engine.frame(kDt);
    EXPECT_EQ(engine.service<engine::Quality>().level(), 5);
    EXPECT_TRUE(lit("HIGH Button"));
    EXPECT_FALSE(lit("MEDIUM Button"));
    EXPECT_FALSE(lit("LOW Button"));

    const std::string before = state("BLOOM Button");
    // The default isn't assumed: the stored value is read first and the click must flip it. A
    // stored 1 shows ON and becomes 0 with OFF, and a stored 0 goes the other way.
    const int stored = prefs->getInt("Bloom");
    EXPECT_EQ(before, stored == 1 ? "ON" : "OFF");
    buttonNamed("BLOOM Button")->onClick.raise();
    engine.frame(kDt);
    EXPECT_EQ(prefs->getInt("Bloom"), 1 - stored);
    EXPECT_EQ(state("BLOOM Button"), stored == 1 ? "OFF" : "ON");
}

TEST_F(RaceWithPanels, ResultsLabelsWaitOffScreenAndRestOnScreenOnEveryPhoneShape) {
    auto* panel = find<game::BL_GameOverPanel>();
    std::vector<game::BL_ButtonSlideAnimation*> labels;
    panel->Content->getComponentsInChildren(labels, true);
    ASSERT_EQ(labels.size(), 7u);
    panel->Content->setActive(true);  // wakes the labels at their start positions
    // These are 16:9, the wider 19.5:9 and the narrower 4:3. No frame runs inside the loop, so the
    // labels don't start sliding while they are being measured.
    for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2340, 1080), glm::ivec2(1440, 1080)}) {
        setScreen(screen.x, screen.y);
        const glm::vec2 canvas = panel->getComponent<engine::ui::Canvas>()->size();
        for (game::BL_ButtonSlideAnimation* label : labels) {
            auto* rect = label->getRect.get();
            const auto corners = rect->worldCorners();
            // The four corners are reduced to a box, its lowest and highest x and y, which can
            // then be compared with the canvas edges.
            glm::vec2 lo = corners[0], hi = corners[0];
            for (const glm::vec2& c : corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            // Being past any one edge is enough. The half unit allows for rounding, so a label
            // whose right edge lies at x = 0.5 still counts as outside.
            const bool outside = hi.x <= 0.5f || lo.x >= canvas.x - 0.5f || hi.y <= 0.5f || lo.y >= canvas.y - 0.5f;
            EXPECT_TRUE(outside) << label->object().name() << " peeks in on " << screen.x << "x" << screen.y;

            const glm::vec2 start = rect->anchoredPosition();
            // The label is moved by hand to where its slide would end, to measure it at rest.
            rect->setAnchoredPosition(label->originalPosition);
            const auto rest = rect->worldCorners();
            for (const glm::vec2& c : rest) {
                EXPECT_TRUE(c.x >= 0.0f && c.x <= canvas.x && c.y >= 0.0f && c.y <= canvas.y)
                    << label->object().name() << " leaves the screen at rest on " << screen.x << "x" << screen.y;
            }
            // Put back for the next screen shape; otherwise the resting label would be measured
            // there as if it were still waiting outside.
            rect->setAnchoredPosition(start);
        }
    }
}

TEST_F(RaceWithPanels, ARunEndsInAFrozenResultsScreenThatPaysWhatItShowsOnce) {
    // Starting from a balance other than zero shows that the run's pay is added to the money and
    // doesn't replace it.
    prefs->setInt("Currency", 250);
    auto* race = game::BL_GamePlayHandler::Instance();
    // Long enough for the start of the race to pass, which the assertion confirms.
    engine.runSeconds(6.0f, kDt);
    ASSERT_TRUE(race->gameStarted);
    auto* player = race->player->getComponent<game::BL_PlayerHandler>();
    // The figures are written directly and the run ended with no frame in between, so the car
    // can't add to them and the texts below can be compared exactly.
    player->distance = 1.25f;
    player->nearMisses = 3;
    player->highSpeedTotal = 4.5f;
    player->OnGameOver();

    // A search by name passes over inactive objects, so null here means hidden.
    auto* hud = engine.scene().find("Gameplay Canvas");
    EXPECT_EQ(hud, nullptr) << "the HUD, pause button included, is hidden at once";
    engine.runSeconds(1.1f, kDt);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    auto* panel = find<game::BL_GameOverPanel>();
    ASSERT_TRUE(panel->Content->activeInHierarchy());

    // The time scale is zero throughout, so the labels and the counting have to advance on
    // unscaled time to finish.
    engine.runSeconds(40.0f, kDt);  // the whole chain, frozen
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    const int shownTotal = std::stoi(panel->totalMoney->text());
    EXPECT_GT(shownTotal, 0);
    // Ties the payment to the figure on screen. If 100 is shown the balance must be 350; paying
    // twice would make it 450.
    EXPECT_EQ(prefs->getInt("Currency"), 250 + shownTotal);
    EXPECT_EQ(panel->totalDistance->text(), "1.25");
    EXPECT_EQ(panel->totalNearMiss->text(), "3");
    EXPECT_EQ(panel->totalOverspeed->text(), "4.5");
}

}  // namespace
