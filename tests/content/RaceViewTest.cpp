// How far each race scene's camera sees: out to where its fog is complete (the fog being
// the sky's horizon colour, the world melts into the sky there), and the land reaches past
// that, so the world's end never shows.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/RaceLook.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/SettingsStore.h"

namespace {

TEST(RaceView, EachCameraDrawsOutToWhereItsFogHidesEverything) {
    engine::Engine engine;
    engine.setService(engine::SettingsStore::openInMemory());
    content::registerScenes(engine);
    const int scenes[] = {content::kRaceDayScene, content::kRaceNightScene, content::kRaceRainScene,
                          content::kRaceSnowScene};
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        ASSERT_TRUE(engine.loadSceneNow(scenes[variant]));
        engine.runFrames(1);
        const auto& rs = engine.scene().module<engine::RenderSettings>();
        engine::SceneObject* camera = engine.scene().find("Main Camera");
        ASSERT_NE(camera, nullptr);
        const auto* cam = camera->getComponent<engine::Camera>();
        ASSERT_NE(cam, nullptr);
        ASSERT_TRUE(rs.fog);
        EXPECT_EQ(rs.fogColor, rs.skyHorizon) << "the fog melts into the sky";
        EXPECT_LT(rs.fogStart, rs.fogEnd);
        EXPECT_FLOAT_EQ(cam->farClip(), rs.fogEnd);
        EXPECT_FLOAT_EQ(content::raceViewDistance(variant), rs.fogEnd);
        EXPECT_LT(rs.fogEnd, 430.0f) << "the roadside fields end beyond the fog";
    }
}

}  // namespace
