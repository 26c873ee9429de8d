// The scenery each road segment template carries, in every lighting variant: it stays
// within its own 100 m (so recycled copies join without seams or overlaps), keeps clear
// of the traffic over the carriageway, costs a handful of renderers, and lights its lamps
// only at night.
#include "content/road/Roadside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/road/Road.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/camera/BL_CarCamera.h"

namespace {

struct Roadside : ::testing::Test {
    Roadside() {
        content::registerContent();
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
    }
    ~Roadside() override { content::registerRoad(0); }  // the day look, as registerContent leaves it
    // A copy of a segment template as built for a lighting variant, at the origin.
    engine::SceneObject& segment(const char* name, int dayOrNight) {
        content::registerRoad(dayOrNight);
        auto recipe = engine::TemplateRegistry::instance().find(name);
        EXPECT_NE(recipe, nullptr);
        return engine.scene().instantiate(*recipe, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
    template <class T>
    static std::vector<T*> all(engine::SceneObject& root) {
        std::vector<T*> out;
        root.getComponentsInChildren(out, true);
        return out;
    }
    engine::Engine engine;
};

constexpr const char* kTemplates[] = {content::kRoadSegmentA, content::kRoadSegmentB};

TEST_F(Roadside, EverySegmentStaysWithinItsLengthAndReachesPastTheFog) {
    for (int variant = 0; variant < 4; ++variant)
        for (const char* name : kTemplates) {
            SCOPED_TRACE(std::string(name) + " variant " + std::to_string(variant));
            engine::SceneObject& root = segment(name, variant);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (auto* r : all<engine::MeshRenderer>(root)) {
                const engine::Bounds b = r->bounds();
                EXPECT_GE(b.min.z, -1e-3f) << r->object().name();
                EXPECT_LE(b.max.z, content::kRoadSegmentLength + 1e-3f) << r->object().name();
                lo = glm::min(lo, b.min);
                hi = glm::max(hi, b.max);
            }
            // The land runs the whole length and far out on both sides (fog ends by 420 m).
            EXPECT_NEAR(lo.z, 0.0f, 1e-3f);
            EXPECT_NEAR(hi.z, content::kRoadSegmentLength, 1e-3f);
            EXPECT_LE(lo.x, -430.0f);
            EXPECT_GE(hi.x, 430.0f);
        }
}

TEST_F(Roadside, NothingHangsLowOverTheCarriageway) {
    // Over the road and its shoulders only lamp arms, sign boards and the overpass deck may
    // reach, and all of them well above the tallest truck.
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        engine::SceneObject& root = segment(name, 0);
        for (auto* r : all<engine::MeshRenderer>(root)) {
            const std::string part = r->object().name();
            if (part != "Roadside" && part != "Lamp Heads") continue;
            const auto& p = r->mesh->positions();
            const auto& idx = r->mesh->indices();
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const glm::vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
                const float maxX = std::max({a.x, b.x, c.x}), minX = std::min({a.x, b.x, c.x});
                if (maxX <= -12.0f || minX >= 12.0f) continue;  // wholly beside the rails
                EXPECT_GE(std::min({a.y, b.y, c.y}), 5.0f) << part << " triangle " << i / 3;
            }
        }
    }
}

TEST_F(Roadside, TheTopCameraPassesUnderTheSignBoardsAndTheBridge) {
    // The camera follows the car over the lanes; anything spanning them stays above its
    // height with room for its near plane, or the view would cut through it.
    const float cameraHeight = game::BL_CarCamera().height;
    ASSERT_GE(content::kOverheadClearance, cameraHeight + 1.5f);
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        engine::SceneObject& root = segment(name, 0);
        int overhead = 0;
        for (auto* r : all<engine::MeshRenderer>(root)) {
            if (r->object().name() != "Roadside") continue;
            const auto& p = r->mesh->positions();
            const auto& idx = r->mesh->indices();
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const glm::vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
                const float maxX = std::max({a.x, b.x, c.x}), minX = std::min({a.x, b.x, c.x});
                if (maxX <= -2.0f * content::kLaneWidth || minX >= 2.0f * content::kLaneWidth) continue;
                ++overhead;
                EXPECT_GE(std::min({a.y, b.y, c.y}), content::kOverheadClearance - 1e-3f) << "triangle " << i / 3;
            }
        }
        EXPECT_GT(overhead, 0) << "the landmark spans the lanes";
    }
}

TEST_F(Roadside, LightPoolsFaceUpAndCoverTheirGlowButNotTheDarkCorners) {
    engine::SceneObject& root = segment(content::kRoadSegmentA, 1);
    const engine::Mesh* pools = nullptr;
    for (auto* r : all<engine::MeshRenderer>(root))
        if (r->object().name() == "Light Pools") pools = r->mesh.get();
    ASSERT_NE(pools, nullptr);
    const auto& p = pools->positions();
    const auto& uv = pools->uvs();
    const auto& idx = pools->indices();
    ASSERT_EQ(uv.size(), p.size());
    float area = 0.0f;  // m², all pools together
    float uvArea = 0.0f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        const glm::vec3 up = glm::cross(b - a, c - a);
        EXPECT_GT(up.y, 0.0f) << "triangle " << i / 3 << " faces down, as the road's own surface does not";
        area += 0.5f * up.y;
        const glm::vec2 ua = uv[idx[i]], ub = uv[idx[i + 1]], uc = uv[idx[i + 2]];
        uvArea += 0.5f * std::abs((ub.x - ua.x) * (uc.y - ua.y) - (uc.x - ua.x) * (ub.y - ua.y));
    }
    for (const glm::vec2& t : uv) {
        EXPECT_GE(t.x, 0.0f);
        EXPECT_LE(t.x, 1.0f);
        EXPECT_GE(t.y, 0.0f);
        EXPECT_LE(t.y, 1.0f);
    }
    // Four lamps a segment: each pool shows most of its texture's glowing disc (radius 0.5
    // in texture space, area 0.785) yet far less than the whole square.
    EXPECT_GT(uvArea / 4.0f, 0.62f);
    EXPECT_LT(uvArea / 4.0f, 0.75f);
    EXPECT_GT(area, 0.0f);
}

TEST_F(Roadside, ASegmentCostsAFewRenderers) {
    for (int variant = 0; variant < 4; ++variant)
        for (const char* name : kTemplates) {
            SCOPED_TRACE(std::string(name) + " variant " + std::to_string(variant));
            EXPECT_LE(all<engine::MeshRenderer>(segment(name, variant)).size(), 12u);
        }
}

TEST_F(Roadside, StreetLampsShineAndPaintPoolsOnlyAtNight) {
    struct Case {
        int variant;
        size_t lights;
        bool pools;
    } cases[] = {{0, 0, false}, {1, 4, true}, {2, 0, false}, {3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        engine::SceneObject& root = segment(content::kRoadSegmentA, c.variant);
        const auto lights = all<engine::Light>(root);
        ASSERT_EQ(lights.size(), c.lights);
        for (const engine::Light* l : lights) {
            EXPECT_EQ(l->renderMode, engine::LightRenderMode::ForceVertex) << "the car's headlights keep the pixel slots";
            EXPECT_GT(l->transform().position().y, 5.0f);
            EXPECT_LT(std::abs(l->transform().position().x), 12.5f) << "over the road, not the verge";
        }
        bool pools = false;
        for (auto* r : all<engine::MeshRenderer>(root)) pools = pools || r->object().name() == "Light Pools";
        EXPECT_EQ(pools, c.pools);
    }
}

}  // namespace
