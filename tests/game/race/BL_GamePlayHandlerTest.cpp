/*
 * Runs whole race scenes frame by frame and checks how the race controller picks its mode, spawns
 * and holds the car, fades the sound in, pauses, and stores the result of a run. Settings go into
 * the in-memory store, load() then builds the scene and fetches the controller, and the first
 * frame after that brings the car. Time advances only through the frames a test runs, so delays
 * are checked by counting them. Every load() replaces the scene, and with it the controller and
 * car that the helpers reach.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

using game::BL_GamePlayHandler;
using Mode = BL_GamePlayHandler::Mode;
using DayOrNight = BL_GamePlayHandler::DayOrNight;

namespace {

// Sixty frames make one second; the frame counts in the tests, such as 29, 59 and 178, are chosen
// around their limits with this step.
constexpr float kDt = 1.0f / 60.0f;

// A race scene with a fresh in-memory store; the stored keys are set before loading.
struct Race : ::testing::Test {
    Race() {
        // One store serves every load() of a test, so a key set for the first race still applies
        // to the second unless it is overwritten.
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
    }
    void load(DayOrNight light = DayOrNight::Day, Mode authored = Mode::OneWay) {
        // The scene's authored values are set on its controller before it wakes.
        engine::SceneRecipe recipe = content::raceScene("Race_Test", static_cast<int>(light));
        // Appended as the last step, so that the recipe has already created the controller it
        // looks up.
        recipe.steps.push_back([authored](engine::Scene& s) {
            s.findObjectOfType<BL_GamePlayHandler>(true)->mode = authored;
        });
        engine.registerScene(5, recipe);
        // The ASSERT macros return from the enclosing function without a value, so load() has to
        // stay void.
        ASSERT_TRUE(engine.loadSceneNow(5));
        handler = BL_GamePlayHandler::Instance();
        ASSERT_NE(handler, nullptr);
    }
    // Stands in for the pause menu: freezes time and sound on OnPaused, as the options screen does.
    void freezeOnPause() {
        // The events belong to the class and not to an instance, so this can be called before
        // load() has created a controller.
        frozen = engine::Subscription<>(BL_GamePlayHandler::OnPaused, [this] {
            engine.time().setTimeScale(0.0f);
            engine.service<engine::AudioSystem>().setPaused(true);
        });
        thawed = engine::Subscription<>(BL_GamePlayHandler::OnResumed, [this] {
            engine.time().setTimeScale(1.0f);
            engine.service<engine::AudioSystem>().setPaused(false);
        });
    }
    // The car exists only after the first frame following load(), so run one before using car() or
    // playerHandler().
    game::VX_CarControllerV3* car() { return handler->player->getComponent<game::VX_CarControllerV3>(); }
    game::BL_PlayerHandler* playerHandler() { return handler->player->getComponent<game::BL_PlayerHandler>(); }

    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    BL_GamePlayHandler* handler = nullptr;
    // Declared after the engine, so both subscriptions are released before the engine is
    // destroyed.
    engine::Subscription<> frozen, thawed;
};

TEST_F(Race, StoredModeIndexChoosesTheModeOnlyWhenValid) {
    struct Case {
        int stored;
        Mode authored;
        Mode expected;
    };
    // Stored 0, 2 and 3 override an authored mode that differs from them, while 7 and -1 name no
    // mode and leave the authored one standing. selectedModeIndex keeps the raw stored number even
    // then.
    for (Case c : {Case{0, Mode::TwoWay, Mode::OneWay}, Case{2, Mode::OneWay, Mode::TimeAttack},
                   Case{3, Mode::OneWay, Mode::Bomb}, Case{7, Mode::TwoWay, Mode::TwoWay},
                   Case{-1, Mode::TimeAttack, Mode::TimeAttack}}) {
        prefs->setInt("SelectedModeIndex", c.stored);
        load(DayOrNight::Day, c.authored);
        EXPECT_EQ(handler->mode, c.expected) << "stored " << c.stored;
        EXPECT_EQ(handler->selectedModeIndex, c.stored);
    }
}

TEST_F(Race, SpawnsTheSelectedCarAtTheSpawnPointAndTheBombCarInBombMode) {
    prefs->setInt("SelectedPlayerCarIndex", 2);
    load();
    EXPECT_FALSE(handler->player) << "the car comes with the scene's first frame";
    engine.frame(kDt);
    ASSERT_TRUE(handler->player);
    EXPECT_EQ(handler->player->name(), "Car_Coupe");
    glm::vec3 spawn = engine.scene().find("SpawnPoint")->transform().position();
    EXPECT_FLOAT_EQ(handler->player->transform().position().z, spawn.z);

    // Car index 2 is still stored at this point, so Car_Bomb can only come from the mode.
    prefs->setInt("SelectedModeIndex", 3);
    load();
    engine.frame(kDt);
    EXPECT_EQ(handler->player->name(), "Car_Bomb") << "bomb mode drives the bomb car whatever is selected";
}

TEST_F(Race, NightAndRainSwitchLowBeamsOn) {
    for (auto [light, on] : {std::pair{DayOrNight::Day, false}, std::pair{DayOrNight::Night, true},
                             std::pair{DayOrNight::Rainy, true}, std::pair{DayOrNight::Snowy, false}}) {
        load(light);
        engine.frame(kDt);
        EXPECT_EQ(car()->lowBeamHeadLightsOn, on) << static_cast<int>(light);
    }
}

TEST_F(Race, ControlIsHeldForExactlyFourSecondsOfGameTime) {
    load();
    engine.frame(kDt);  // the first frame spawns the car
    ASSERT_TRUE(handler->player);
    double spawnedAt = engine.time().time();
    EXPECT_FALSE(car()->canControl);
    // The ten-second limit ends the loop if control is never handed over. The checks after it
    // allow a release up to one frame late, but not early beyond a rounding error.
    while (!handler->gameStarted && engine.time().time() < 10.0) {
        EXPECT_FALSE(car()->canControl);
        engine.frame(kDt);
    }
    EXPECT_TRUE(car()->canControl);
    EXPECT_NEAR(engine.time().time() - spawnedAt, 4.0, kDt + 1e-6);
    EXPECT_GE(engine.time().time() - spawnedAt, 4.0 - 1e-6);
}

TEST_F(Race, PausingDuringTheStartDelayLengthensItInRealTime) {
    freezeOnPause();
    load();
    engine.runFrames(60, kDt);
    // Paused() is a toggle: this call pauses and the next one resumes. The 600 frames between
    // them, ten real seconds, add nothing to the start delay.
    handler->Paused();
    EXPECT_TRUE(handler->paused);
    engine.runFrames(600, kDt);
    EXPECT_FALSE(handler->gameStarted);
    handler->Paused();
    engine.runFrames(178, kDt);  // 3.97 s of the 4 s have passed
    EXPECT_FALSE(handler->gameStarted);
    // With these, 60 + 178 + 4 = 242 unfrozen frames have run, about 4.03 s.
    engine.runFrames(4, kDt);
    EXPECT_TRUE(handler->gameStarted);
}

TEST_F(Race, MasterVolumeFadesInAfterHalfASecondAndHoldsWhilePaused) {
    load();
    auto& audio = engine.service<engine::AudioSystem>();
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
    engine.runFrames(29, kDt);  // just under 0.5 s
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
    engine.runFrames(1, kDt);
    engine.runFrames(30, kDt);
    EXPECT_NEAR(audio.masterVolume(), 0.5f, 2 * kDt);
    // freezeOnPause() is not called in this test, so the test itself does not stop the clock while
    // the volume is held.
    handler->Paused();
    float held = audio.masterVolume();
    engine.runFrames(30, kDt);
    EXPECT_FLOAT_EQ(audio.masterVolume(), held);
    handler->Paused();
    // The first 30 frames of the fade brought about 0.5. Another 60 would take it to 1.5 at that
    // rate, so exactly 1.0 shows that it stops at full volume.
    engine.runFrames(60, kDt);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
}

TEST_F(Race, GameOverStoresTheTruncatedScoreAndCountsTheRunAfterOneRealSecond) {
    // Higher than the 12 this run stores, so the test can tell replacing the old value from
    // keeping the better one.
    prefs->setInt("bestScoreOneWay", 500);
    prefs->setInt("TotalPlayedCount", 4);
    freezeOnPause();
    int pausedEvents = 0;
    engine::Subscription<> counter(BL_GamePlayHandler::OnPaused, [&] { ++pausedEvents; });
    load();
    // Five seconds, enough to get past the four-second start delay.
    engine.runFrames(300, kDt);
    ASSERT_TRUE(handler->gameStarted);
    engine::SceneObject* hud = engine.scene().find("Gameplay Canvas");
    ASSERT_NE(hud, nullptr);

    playerHandler()->score = 12.9f;
    playerHandler()->OnGameOver();
    EXPECT_FALSE(hud->activeInHierarchy()) << "the HUD hides at once";
    EXPECT_FALSE(car()->canControl);
    // After 59 frames, 0.98 s, nothing may have been written; two more make 1.02 s and cross the
    // limit.
    engine.runFrames(59, kDt);
    EXPECT_EQ(pausedEvents, 0);
    EXPECT_EQ(prefs->getInt("bestScoreOneWay"), 500);
    engine.runFrames(2, kDt);
    EXPECT_EQ(pausedEvents, 1);
    EXPECT_EQ(prefs->getInt("bestScoreOneWay"), 12) << "replaced, not compared";
    EXPECT_EQ(prefs->getInt("TotalPlayedCount"), 5);
    EXPECT_FALSE(handler->paused) << "the freeze does not flip the paused flag";
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);

    // The race music plays on through the freeze.
    ASSERT_TRUE(handler->gameplaySoundtrack);
    EXPECT_EQ(handler->gameplaySoundtrack->object().name(), "GamePlay Soundtrack");
    double before = handler->gameplaySoundtrack->time();
    engine.runFrames(30, kDt);
    EXPECT_TRUE(handler->gameplaySoundtrack->isPlaying());
    // Compared for a difference and not for an increase, which also holds if the track has wrapped
    // round to its beginning.
    EXPECT_NE(handler->gameplaySoundtrack->time(), before);
    bool heard = false;
    for (const auto& v : engine.service<engine::AudioSystem>().mix()) heard |= v.gain > 0.0f;
    EXPECT_TRUE(heard);
}

TEST_F(Race, ScoresBeyondTheIntegerRangeAreStoredClamped) {
    load();
    engine.runFrames(2, kDt);
    playerHandler()->score = 1e12f;
    playerHandler()->OnGameOver();
    engine.runFrames(70, kDt);
    // This is 2^31 - 128, the largest float below 2^31. Floats are 128 apart in that range, and
    // the integer maximum itself would round up to 2^31, which no longer fits an int.
    EXPECT_EQ(prefs->getInt("bestScoreOneWay"), 2147483520);
}

TEST_F(Race, RestartReloadsTheRaceAndMainMenuLoadsSceneZero) {
    load();
    engine.runFrames(2, kDt);
    // The handle turns false once its object is destroyed, which is how the test sees that the old
    // scene has gone.
    engine::Handle<engine::SceneObject> firstCar = handler->player;
    engine.time().setTimeScale(0.0f);
    handler->RestartGame();
    engine.frame(kDt);
    EXPECT_FALSE(firstCar);
    EXPECT_EQ(engine.scene().buildIndex(), 5);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f) << "a loaded scene runs at normal speed";
    // The fixture's handler pointer still refers to the controller of the replaced scene, so the
    // new one is fetched through Instance(). Scene changes are checked after the next frame.
    BL_GamePlayHandler::Instance()->MainMenu();
    engine.frame(kDt);
    EXPECT_EQ(engine.scene().buildIndex(), 0);
    EXPECT_EQ(BL_GamePlayHandler::Instance(), nullptr);
}

}  // namespace
