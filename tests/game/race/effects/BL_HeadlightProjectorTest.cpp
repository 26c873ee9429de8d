// Headlight beams on the road: reach and spread from the lamp's range, the tint by day
// and by night, each beam's own material, and the beam leaving with its lamp in the same
// frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/effects/BL_HeadlightProjector.h"
#include "game/race/settings/FreshSettingsAssets.h"

using game::BL_GamePlayHandler;

namespace {

// Switches a light off during the frame step; made after the beam, so it runs after it.
struct SwitchOffInUpdate : engine::ComponentT<SwitchOffInUpdate> {
    engine::Handle<engine::Light> light;
    bool armed = false;
    void update() override {
        if (armed && light) light->setEnabled(false);
    }
};

struct HeadlightBeams : ::testing::Test {
    HeadlightBeams() {
        engine.setService(engine::SettingsStore::openInMemory());
        engine.registerScene(0, {"Beams", {}});
        engine.loadSceneNow(0);
    }
    // A race controller lit as given. It is held before its start: these tests need only
    // its lighting variant, not a race.
    void raceLitAs(BL_GamePlayHandler::DayOrNight light) {
        auto& o = engine.scene().createObject("GamePlay");
        o.setActive(false);
        auto& handler = o.addComponent<BL_GamePlayHandler>();
        handler.setEnabled(false);
        handler.dayOrNight = light;
        o.setActive(true);
    }
    // A headlight with a beam projector under it.
    engine::Projector& beamUnder(engine::Light*& lamp, const engine::Color& color = {1.0f, 0.5f, 0.25f, 1.0f}) {
        auto& h = engine.scene().createObject("Headlight");
        h.transform().setPosition({0, 0.7f, 0});
        lamp = &h.addComponent<engine::Light>();
        lamp->type = engine::LightType::Spot;
        lamp->color = color;
        lamp->setIntensity(0.8f);
        auto& b = engine.scene().createObject("Beam", &h);
        auto& p = b.addComponent<engine::Projector>();
        p.material = sharedBeam;
        b.addComponent<game::BL_HeadlightProjector>();
        return p;
    }
    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::MaterialPtr sharedBeam = engine::makeMaterial({1, 1, 1, 1}, "Beam");
};

TEST_F(HeadlightBeams, TheBeamReachesFurtherAndNarrowerAsTheLampsRangeGrows) {
    engine::Light* lamp = nullptr;
    engine::Projector& beam = beamUnder(lamp);
    struct Case {
        float range, farClip, fieldOfView;
    } cases[] = {{1.0f, 10.0f, 40.0f},   {50.0f, 10.0f, 40.0f},   {125.0f, 25.0f, 35.0f},
                 {200.0f, 40.0f, 30.0f}, {900.0f, 40.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        lamp->setRange(c.range);
        engine.runFrames(1);
        EXPECT_FLOAT_EQ(beam.farClip, c.farClip);
        EXPECT_FLOAT_EQ(beam.fieldOfView, c.fieldOfView);
    }
}

TEST_F(HeadlightBeams, BeamsAreFaintByDayAndEachIsTintedOnItsOwn) {
    struct Case {
        const char* what;
        bool race;
        BL_GamePlayHandler::DayOrNight light;
        float share;
    } cases[] = {{"day", true, BL_GamePlayHandler::DayOrNight::Day, 0.05f},
                 {"night", true, BL_GamePlayHandler::DayOrNight::Night, 0.25f},
                 {"snow", true, BL_GamePlayHandler::DayOrNight::Snowy, 0.25f},
                 {"outside a race", false, BL_GamePlayHandler::DayOrNight::Day, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.loadSceneNow(0);
        if (c.race) raceLitAs(c.light);
        engine::Light* left = nullptr;
        engine::Light* right = nullptr;
        engine::Projector& a = beamUnder(left);
        engine::Projector& b = beamUnder(right, {0.0f, 1.0f, 0.0f, 1.0f});
        engine.runFrames(1);
        ASSERT_NE(a.material, sharedBeam);
        ASSERT_NE(a.material, b.material);
        const float k = 0.8f * c.share;
        // Alpha stays the lamp's: the additive blend multiplies by it once more.
        EXPECT_EQ(a.material->color, (engine::Color{k, 0.5f * k, 0.25f * k, 1.0f}));
        EXPECT_EQ(b.material->color, (engine::Color{0.0f, k, 0.0f, 1.0f}));
        EXPECT_EQ(sharedBeam->color, (engine::Color{1, 1, 1, 1}));
    }
}

TEST_F(HeadlightBeams, SwitchingTheHeadlightOffHidesTheBeamInTheSameFrame) {
    engine::Light* lamp = nullptr;
    engine::Projector& beam = beamUnder(lamp);
    auto& switcher = engine.scene().createObject("Switch").addComponent<SwitchOffInUpdate>();
    switcher.light = lamp;
    engine.runFrames(1);
    EXPECT_TRUE(beam.enabled());
    switcher.armed = true;
    engine.runFrames(1);
    EXPECT_FALSE(beam.enabled());
    switcher.armed = false;
    lamp->setEnabled(true);
    engine.runFrames(1);
    EXPECT_TRUE(beam.enabled());
}

}  // namespace
