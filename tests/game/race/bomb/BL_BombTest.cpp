/*
 * Checks that the bomb's lamp and tick sound stay off until the player handler is marked as
 * triggered, and then repeat faster as the charge falls. The fixture builds a car with a handler
 * and the bomb content, runs one frame and then keeps pointers to the lamp and the sound. Tests
 * write the charge and the trigger on the handler, advance the engine frame by frame and count
 * sound starts and lit frames.
 */
#include "game/race/bomb/BL_Bomb.h"

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/bomb/Bomb.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CreateAudioSource.h"

using game::BL_Bomb;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// The bomb content on a car whose player handler holds the charge (the handler stays
// disabled in a scene without race read-outs, so the test sets the charge itself).
struct Bomb : ::testing::Test {
    Bomb() {
        content::registerContent();
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        engine::SceneObject& car = engine.scene().createObject("Car_Bomb");
        player = &car.addComponent<game::BL_PlayerHandler>();
        bomb = content::addBomb(car, {0.0f, 1.0f, -1.5f}).getComponent<BL_Bomb>();
        // This frame comes before the two pointers are read, so that the bomb has had its chance
        // to set them up.
        engine.runFrames(1, kDt);
        lamp = bomb->bombLight.get();
        tick = bomb->bombTimerAudioSource.get();
    }

    struct Run {
        int ticks = 0;
        int litFrames = 0;
    };
    Run run(int frameCount) {
        Run r;
        bool wasPlaying = tick->isPlaying();
        for (int i = 0; i < frameCount; ++i) {
            engine.runFrames(1, kDt);
            // Counts starts, not playing frames: a clip that sounds for several frames in a row
            // adds one.
            r.ticks += tick->isPlaying() && !wasPlaying;
            wasPlaying = tick->isPlaying();
            r.litFrames += lamp->intensity() > 0.5f;
        }
        return r;
    }

    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    game::BL_PlayerHandler* player = nullptr;
    BL_Bomb* bomb = nullptr;
    engine::Light* lamp = nullptr;
    engine::AudioSource* tick = nullptr;
};

TEST_F(Bomb, SetsUpADarkLampAndAQuietTickAndStaysSoUntilArmed) {
    EXPECT_EQ(bomb->handler.get(), player);
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_EQ(lamp->intensity(), 0.0f);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->object().name(), BL_Bomb::kAudioSourceName);
    EXPECT_EQ(tick->object().transform().parent()->object().name(), game::VX_CreateAudioSource::kContainerName);
    ASSERT_NE(tick->clip(), nullptr);
    EXPECT_EQ(tick->clip()->name, content::kBombTickClip);
    EXPECT_FLOAT_EQ(tick->volume(), 0.25f);
    EXPECT_FALSE(tick->loop);
    EXPECT_FALSE(tick->playOnAwake);

    player->bombHealth = 10.0f;  // a low charge does nothing while the bomb is not armed
    const Run quiet = run(250);
    EXPECT_EQ(quiet.ticks, 0);
    EXPECT_EQ(quiet.litFrames, 0);
    EXPECT_EQ(bomb->signalTimer, 0.0f);
    EXPECT_FALSE(tick->isPlaying());
}

TEST_F(Bomb, TicksAndBlinksFasterAsTheChargeRunsDown) {
    struct Case {
        float charge;
        float perSecond;
    };
    player->bombTriggered = true;
    // The expected rates rise evenly, by one per second for each 25 of lost charge: 100 gives 1,
    // 50 gives 3 and 0 gives 5.
    for (Case c : {Case{100.0f, 1.0f}, Case{50.0f, 3.0f}, Case{0.0f, 5.0f}}) {
        player->bombHealth = c.charge;
        // Starts each case from zero instead of wherever the previous rate left the timer.
        bomb->signalTimer = 0.0f;
        const Run r = run(1000);  // twenty seconds
        // At a charge of 50 about 60 ticks are expected, with a tolerance of 6.
        EXPECT_NEAR(static_cast<float>(r.ticks) / 20.0f, c.perSecond, 0.1f * c.perSecond) << c.charge;
        EXPECT_NEAR(static_cast<float>(r.litFrames) / 1000.0f, 0.5f, 0.06f) << "lit for half of each cycle";
    }
}

}  // namespace
