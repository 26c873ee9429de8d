// The lightning's sky flash: the sky, haze and ambient light rise while its object is
// active, capped at full brightness, and come back exactly as they were when it goes dark,
// however often it flashes.
#include "game/scene/SkyFlash.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"

namespace {

TEST(SkyFlash, RaisesSkyHazeAndAmbientWhileActiveAndRestoresThemAfter) {
    engine::Engine engine;
    engine.registerScene(0, {"Empty", {}});
    engine.loadSceneNow(0);
    auto& rs = engine.scene().module<engine::RenderSettings>();
    const engine::Color top{0.30f, 0.33f, 0.38f, 1}, horizon{0.46f, 0.49f, 0.53f, 1}, bottom{0.9f, 0.9f, 0.9f, 1},
        ambient{0.30f, 0.32f, 0.36f, 1};
    rs.skyTop = top;
    rs.skyHorizon = horizon;
    rs.skyBottom = bottom;
    rs.fogColor = horizon;
    rs.ambientLight = ambient;

    engine::SceneObject& flash = engine.scene().createObject("Flash");
    flash.setActive(false);
    auto& sky = flash.addComponent<game::SkyFlash>();
    sky.tint = {0.2f, 0.2f, 0.3f, 0.0f};
    engine.runFrames(1);
    EXPECT_EQ(rs.skyTop, top) << "a dark flash changes nothing";

    for (int flashes = 0; flashes < 3; ++flashes) {
        SCOPED_TRACE(flashes);
        flash.setActive(true);
        engine.runFrames(2);
        EXPECT_NEAR(rs.skyTop.b, 0.68f, 1e-5f);
        EXPECT_NEAR(rs.skyHorizon.r, 0.66f, 1e-5f);
        EXPECT_EQ(rs.fogColor, rs.skyHorizon) << "the far land still melts into the sky";
        EXPECT_FLOAT_EQ(rs.skyBottom.b, 1.0f) << "capped at full brightness";
        EXPECT_NEAR(rs.ambientLight.g, 0.52f, 1e-5f);
        EXPECT_FLOAT_EQ(rs.skyTop.a, 1.0f);
        flash.setActive(false);
        engine.runFrames(1);
        EXPECT_EQ(rs.skyTop, top);
        EXPECT_EQ(rs.skyHorizon, horizon);
        EXPECT_EQ(rs.skyBottom, bottom);
        EXPECT_EQ(rs.fogColor, horizon);
        EXPECT_EQ(rs.ambientLight, ambient);
    }
}

}  // namespace
