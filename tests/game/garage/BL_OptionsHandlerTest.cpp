// The race's pause menu in a race scene: pausing and resuming, the options panel, the
// camera request, restart and main menu, and the pause that focus loss brings.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/hud/PausePanel.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/garage/BL_OptionsHandler.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"

namespace {

using game::BL_GamePlayHandler;
using game::BL_OptionsHandler;
constexpr float kDt = 1.0f / 60.0f;

// Counts the camera requests the race camera would take.
class CameraRequests : public engine::ComponentT<CameraRequests> {
public:
    int count = 0;
    // The handler is registered in awake, so requests sent straight after the component is added
    // are counted without a frame in between.
    void awake() override {
        onMessage(BL_OptionsHandler::kChangeCameraMessage, [this](const engine::MessageArg&) { ++count; });
    }
};

// The race and options pointers are plain pointers into the scene loaded here. Once a test loads
// another scene they must be fetched again before use.
struct PauseMenu : ::testing::Test {
    PauseMenu() {
        engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
        engine::SceneRecipe recipe = content::raceScene("Race_Pause", 0);
        // Appended after the race scene's own steps, so the panel is built into a scene that
        // already holds the race.
        recipe.steps.push_back([](engine::Scene& s) { content::hud::buildPausePanel(s); });
        engine.registerScene(5, recipe);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is only recorded here. The first test checks both pointers before using them.
        EXPECT_TRUE(engine.loadSceneNow(5));
        race = BL_GamePlayHandler::Instance();
        options = engine.scene().findObjectOfType<BL_OptionsHandler>();
        engine.frame(kDt);  // the car comes with the first frame
    }
    bool menuShown() const { return options->pausedMenu->activeSelf() && options->pausedButtons->activeSelf(); }
    // Not the opposite of menuShown: with just one of the two objects active both functions return
    // false, so expectPaused fails on a half-open menu in either direction.
    bool menuHidden() const { return !options->pausedMenu->activeSelf() && !options->pausedButtons->activeSelf(); }
    engine::AudioSystem& audio() { return engine.service<engine::AudioSystem>(); }
    // Pausing has to move four things together: the race's flag, the menu, the audio and the time
    // scale. Checking them in one place catches a change that updates some of them and forgets the
    // rest.
    void expectPaused(bool paused) {
        EXPECT_EQ(race->paused, paused);
        EXPECT_EQ(paused ? menuShown() : menuHidden(), true);
        EXPECT_EQ(audio().paused(), paused);
        EXPECT_FLOAT_EQ(engine.time().timeScale(), paused ? 0.0f : 1.0f);
    }

    engine::Engine engine;
    BL_GamePlayHandler* race = nullptr;
    BL_OptionsHandler* options = nullptr;
};

TEST_F(PauseMenu, ThePauseButtonPausesAndThenResumes) {
    ASSERT_NE(race, nullptr);
    ASSERT_NE(options, nullptr);
    expectPaused(false);
    // ResumeGame is a toggle: called while the race runs it pauses, and called again it resumes.
    options->ResumeGame();
    expectPaused(true);
    const double frozenAt = engine.time().time();
    // Sixty frames are one real second, long enough for any leak in the frozen game time to show.
    engine.runFrames(60, kDt);
    EXPECT_DOUBLE_EQ(engine.time().time(), frozenAt) << "game time stands still";
    options->ResumeGame();
    expectPaused(false);
    engine.runFrames(6, kDt);
    EXPECT_GT(engine.time().time(), frozenAt);
}

TEST_F(PauseMenu, LosingFocusDuringARacePausesItAndGettingItBackLeavesItPaused) {
    engine.runSeconds(5.0f, kDt);  // racing
    ASSERT_TRUE(race->gameStarted);
    engine.applicationFocus.raise(false);
    expectPaused(true);
    // Focus loss must not go through the toggle blindly, since a second report would then resume
    // the race.
    engine.applicationFocus.raise(false);  // minimised after losing focus: still one pause
    expectPaused(true);
    engine.applicationFocus.raise(true);
    engine.runFrames(30, kDt);
    expectPaused(true);
    options->ResumeGame();  // the player decides
    expectPaused(false);
}

TEST_F(PauseMenu, LosingFocusWhileAlreadyPausedOrAfterTheRunHasEndedChangesNothing) {
    options->ResumeGame();
    engine.applicationFocus.raise(false);
    expectPaused(true);
    // Resumes first, so the second half starts unpaused and a pause caused by the focus loss would
    // be visible.
    options->ResumeGame();

    game::BL_PlayerHandler* player = race->player->getComponent<game::BL_PlayerHandler>();
    ASSERT_NE(player, nullptr);
    // Set directly instead of calling OnGameOver, which keeps the freeze and menu that follow the
    // end of a run out of this check.
    player->gameOver = true;
    engine.applicationFocus.raise(false);
    EXPECT_FALSE(race->paused) << "the finished run's results screen is not turned into a pause";
}

TEST_F(PauseMenu, TheOptionsPanelOpensAndCloses) {
    EXPECT_FALSE(options->optionsMenu->activeSelf());
    options->OptionsMenu(true);
    EXPECT_TRUE(options->optionsMenu->activeSelf());
    options->OptionsMenu(false);
    EXPECT_FALSE(options->optionsMenu->activeSelf());
}

TEST_F(PauseMenu, TheCameraButtonAsksTheMainCameraForItsNextView) {
    options->ChangeCamera();  // no race camera yet: nothing to ask, nothing breaks
    // The counter sits on the object tagged by name as the main camera, where the request is
    // expected to arrive. The call before it was made with no listener and must not be counted,
    // hence 2 and not 3.
    auto& requests = engine.scene().find("Main Camera")->addComponent<CameraRequests>();
    options->ChangeCamera();
    options->ChangeCamera();
    EXPECT_EQ(requests.count, 2);
}

TEST_F(PauseMenu, RestartReloadsTheRaceAndMainMenuLoadsSceneZero) {
    // A handle turns empty when its object is destroyed, so it can be tested after the reload,
    // when the plain race pointer can no longer be used.
    const engine::Handle<BL_GamePlayHandler> before(race);
    options->RestartGame();
    engine.frame(kDt);
    EXPECT_EQ(engine.scene().buildIndex(), 5);
    EXPECT_FALSE(before) << "the old race is gone";
    EXPECT_NE(BL_GamePlayHandler::Instance(), nullptr);
    // The earlier options pointer belonged to the scene that was just replaced, so the new scene's
    // handler is looked up before MainMenu is called on it.
    options = engine.scene().findObjectOfType<BL_OptionsHandler>();
    ASSERT_NE(options, nullptr);
    options->MainMenu();
    engine.frame(kDt);
    EXPECT_EQ(engine.scene().buildIndex(), 0);
}

TEST_F(PauseMenu, AfterTheRunEndsTheGameFreezesUnderThePauseMenuWithoutChangingThePauseState) {
    engine.runSeconds(5.0f, kDt);
    game::BL_PlayerHandler* player = race->player->getComponent<game::BL_PlayerHandler>();
    player->OnGameOver();
    // The freeze does not come at once; 1.1 seconds leaves time for it. expectPaused does not fit
    // here, because the menu is shown and time stands still while the race's paused flag stays
    // false.
    engine.runSeconds(1.1f, kDt);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(race->paused);
}

}  // namespace
