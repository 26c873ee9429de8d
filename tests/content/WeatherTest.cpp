/*
 * Loads the day, night, rain and snow race scenes one after another into the same engine and looks
 * for weather objects under the main camera. The first two must have neither; in the others the
 * expected particle system must fill up within a second, then keep its particles below a ceiling
 * and away from the lens.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/Weather.h"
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
        // Turns a missing child into a null object pointer, so that absence can be asserted just
        // like presence.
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
        engine.runFrames(240);  // a snowflake's whole fall
        // The dot product below measures depth along the viewing direction, not distance: a
        // particle far to the side but level with the lens has depth 0. Particles are converted to
        // world space first, to match the camera's position.
        const engine::Transform& view = camera->transform();
        for (const auto& p : ps->particles()) {
            const glm::vec3 w = ps->worldPosition(p);
            EXPECT_LT(w.y, view.position().y + 10.0f);
            // Nothing falls right in front of the lens, where it would blot out the view.
            EXPECT_GE(glm::dot(w - view.position(), view.forward()), content::kWeatherNearDepth) << c.weather;
        }
    }
}

}  // namespace
