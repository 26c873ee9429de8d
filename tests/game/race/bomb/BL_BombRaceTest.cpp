// The bomb on the bomb car in a bomb-mode race.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/bomb/BL_Bomb.h"
#include "game/race/settings/FreshSettingsAssets.h"

namespace {

TEST(BombRace, TheBombCarsLampStaysDarkAndSilentWhileTheBombIsNotArmed) {
    // Declared before the engine, so it outlives the engine and the scene in it.
    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    // The stored mode has to be in place before the race scene loads; index 3 gives the bomb mode
    // asserted below.
    engine.setService(engine::SettingsStore::openInMemory()).setInt("SelectedModeIndex", 3);
    content::registerScenes(engine);
    ASSERT_TRUE(engine.loadSceneNow(content::kRaceDayScene));
    engine.runFrames(1, 0.02f);
    game::BL_GamePlayHandler* race = game::BL_GamePlayHandler::Instance();
    ASSERT_EQ(race->mode, game::BL_GamePlayHandler::Mode::Bomb);
    ASSERT_TRUE(race->player);
    auto* bomb = race->player->getComponentInChildren<game::BL_Bomb>();
    ASSERT_NE(bomb, nullptr) << "the bomb car carries the bomb";

    int ticks = 0;
    bool lit = false;
    // The start delay and two seconds standing at the line: never above the arming speed.
    for (int i = 0; i < 300; ++i) {
        engine.runFrames(1, 0.02f);
        // Adds one for each frame in which the clip plays, so a single audible frame is enough to
        // fail the check.
        ticks += bomb->bombTimerAudioSource->isPlaying();
        lit = lit || bomb->bombLight->intensity() > 0.0f;
    }
    // Ties the silence and darkness to a bomb that was not triggered; a triggered one would be
    // expected to tick.
    EXPECT_FALSE(race->player->getComponent<game::BL_PlayerHandler>()->bombTriggered);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(lit);
    EXPECT_EQ(bomb->handler.get(), race->player->getComponent<game::BL_PlayerHandler>());
}

}  // namespace
