#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/SettingsStore.h"

namespace {

// Rain and snow fall around the race camera in their scenes, and nowhere else.
TEST(RaceWeather, RainAndSnowFallAroundTheCameraOnlyInTheirScenes) {
    engine::Engine engine;
    engine.setService(engine::SettingsStore::openInMemory());
    content::registerScenes(engine);
    struct Case {
        int scene;
        const char* weather;
    };
    for (Case c : {Case{content::kRaceDayScene, nullptr}, Case{content::kRaceNightScene, nullptr},
                   Case{content::kRaceRainScene, "Rain"}, Case{content::kRaceSnowScene, "Snow"}}) {
        ASSERT_TRUE(engine.loadSceneNow(c.scene));
        engine.runFrames(60);
        engine::SceneObject* camera = engine.scene().find("Main Camera");
        ASSERT_NE(camera, nullptr);
        auto child = [&](const char* name) {
            engine::Transform* t = camera->transform().find(name);
            return t ? &t->object() : nullptr;
        };
        engine::SceneObject* rain = child("Rain");
        engine::SceneObject* snow = child("Snow");
        if (!c.weather) {
            EXPECT_EQ(rain, nullptr);
            EXPECT_EQ(snow, nullptr);
            continue;
        }
        engine::SceneObject* falling = std::string(c.weather) == "Rain" ? rain : snow;
        ASSERT_NE(falling, nullptr) << c.weather;
        auto* ps = falling->getComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_GT(ps->particleCount(), 100) << "a second in, it is falling";
        for (const auto& p : ps->particles()) EXPECT_LT(ps->worldPosition(p).y, camera->transform().position().y + 10.0f);
    }
}

}  // namespace
