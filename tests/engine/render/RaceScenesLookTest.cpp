// The four race scenes as the player first sees them, drawn by the real renderer at the
// medium level through the windowed loop (fixed 1/60 s steps, so every run draws the same
// frames) from the chase view: the road fills the bottom centre, the player's car sits where the race camera
// frames it, traffic shows ahead, and the top of the picture has the scene's sky and haze
// (bright by day, dark at night, grey in rain, pale in snow). With BRISKLANE_WRITE_DOCS=1
// the pictures are drawn at 1280x720 and written to docs/race-<scene>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "FrameMeasures.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/RunLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/camera/BL_CarCamera.h"
#include "game/race/traffic/BL_TrafficCar.h"
#include "game/race/traffic/BL_TrafficPooling.h"

namespace {

using rendertest::PixelRegion;

float spread(const engine::Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

struct SceneCase {
    int scene;
    const char* name;
    std::function<bool(const engine::Color&)> skyLike;  // the haze at the top of the picture
};

const SceneCase kScenes[] = {
    {content::kRaceDayScene, "day", [](const engine::Color& c) { return rendertest::luminance(c) > 0.55f && c.b >= c.r; }},
    {content::kRaceNightScene, "night", [](const engine::Color& c) { return rendertest::luminance(c) < 0.2f; }},
    {content::kRaceRainScene, "rain",
     [](const engine::Color& c) { return rendertest::luminance(c) > 0.3f && rendertest::luminance(c) < 0.7f && spread(c) < 0.12f; }},
    {content::kRaceSnowScene, "snow", [](const engine::Color& c) { return rendertest::luminance(c) > 0.65f && c.b >= c.r; }},
};

// Where a world point lands in the picture, in pixels from the top-left; nothing behind the camera.
std::optional<glm::vec2> onScreen(const engine::Camera& camera, const glm::vec3& p, int w, int h) {
    const glm::vec4 clip = camera.viewProjection(static_cast<float>(w) / static_cast<float>(h)) * glm::vec4(p, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return glm::vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - ndc.y * 0.5f) * static_cast<float>(h));
}

PixelRegion around(const glm::vec2& at, int halfW, int halfH) {
    return {static_cast<int>(at.x) - halfW, static_cast<int>(at.y) - halfH, static_cast<int>(at.x) + halfW,
            static_cast<int>(at.y) + halfH};
}

TEST(RaceScenesLook, EachSceneShowsRoadCarTrafficAndItsSky) {
    const char* docs = std::getenv("BRISKLANE_WRITE_DOCS");
    const bool writeDocs = docs && std::string(docs) == "1";
    const int w = writeDocs ? 1280 : 640, h = writeDocs ? 720 : 360;
    const std::string dir = ::testing::TempDir() + "brisklane-race-looks/";
    std::filesystem::create_directories(dir);

    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
        ASSERT_TRUE(engine.loadSceneNow(c.scene));
        // The chase view, low behind the car: it shows the road ahead up to the horizon.
        auto* chase = engine.scene().findObjectOfType<game::BL_CarCamera>();
        ASSERT_NE(chase, nullptr);
        chase->cameraSwitchCount = static_cast<int>(game::BL_CarCamera::CameraMode::TPS);
        engine::platform::RunOptions run;
        run.window.size = {w, h};
        run.window.hidden = true;
        run.window.uncapped = true;
        run.window.inputDevices = false;
        run.quality = engine::Quality::parseLevel("medium");
        run.fixedDelta = 1.0f / 60.0f;
        run.frames = 390;  // 6.5 s: the start hold is over and the camera has swung in behind the car
        run.screenshotPath = writeDocs ? std::string(BRISKLANE_DOCS_DIR) + "/race-" + c.name + ".png"
                                       : dir + c.name + ".png";
        engine::ui::DrawList overlay;
        run.overlay = [&](int width, int height) -> const engine::ui::DrawList* {
            engine::ui::Canvas::buildAll(engine, width, height, overlay);
            return &overlay;
        };
        const engine::platform::RunResult result = engine::platform::runWindowed(engine, run);
        ASSERT_EQ(result.exitCode, 0) << result.error;
        const engine::Image frame = rendertest::readPng(run.screenshotPath);
        ASSERT_EQ(frame.width, w);
        ASSERT_EQ(frame.height, h);

        // The road: grey asphalt (with its lines) between the two gauges at the bottom.
        const PixelRegion road{w * 43 / 100, h * 80 / 100, w * 57 / 100, h * 97 / 100};
        EXPECT_GT(rendertest::shareOf(frame, road, [](const engine::Color& p) { return spread(p) < 0.08f; }), 0.8f);
        EXPECT_LT(rendertest::meanLuminance(frame, road), 0.45f);

        // The sky above the horizon, across the top of the picture.
        const PixelRegion top{w * 30 / 100, 0, w * 70 / 100, h * 6 / 100};
        EXPECT_GT(rendertest::shareOf(frame, top, c.skyLike), 0.7f);

        engine::SceneObject* cameraObject = engine.scene().find("Main Camera");
        ASSERT_NE(cameraObject, nullptr);
        const auto* camera = cameraObject->getComponent<engine::Camera>();
        auto* race = game::BL_GamePlayHandler::Instance();
        ASSERT_TRUE(race && race->player);

        // The player's car: in the lower middle of the picture, its paint standing out.
        const glm::vec3 carAt = race->player->transform().position();
        const auto car = onScreen(*camera, carAt, w, h);
        ASSERT_TRUE(car.has_value());
        EXPECT_GT(car->x, w * 0.40f);
        EXPECT_LT(car->x, w * 0.75f);
        EXPECT_GT(car->y, h * 0.45f);
        EXPECT_LT(car->y, h * 0.90f);
        EXPECT_GT(rendertest::shareOf(frame, around(*car, w / 30, h / 20),
                                      [](const engine::Color& p) { return spread(p) > 0.08f; }),
                  0.3f);

        // Traffic ahead: at least one car in the picture beyond the player's, and its pixels
        // differ from the asphalt around it (paint, glass, lamps).
        int seen = 0;
        auto* pool = game::BL_TrafficPooling::Instance();
        ASSERT_NE(pool, nullptr);
        for (const auto& t : pool->_trafficCars) {
            if (!t || !t->object().activeInHierarchy()) continue;
            const glm::vec3 at = t->transform().position();
            if (at.z < carAt.z + 8.0f) continue;
            const auto p = onScreen(*camera, at, w, h);
            if (!p || p->x < 0.0f || p->x >= static_cast<float>(w) || p->y < 0.0f || p->y >= static_cast<float>(h * 0.8f))
                continue;
            const float marked = rendertest::shareOf(frame, around(*p, w / 160 + 1, h / 90 + 1), [](const engine::Color& px) {
                return spread(px) > 0.08f || rendertest::luminance(px) > 0.5f;
            });
            if (marked > 0.15f) ++seen;
        }
        EXPECT_GE(seen, 1) << "no traffic car stands out ahead";
    }
}

}  // namespace
