// The geometry of trails, projectors and blob shadows, and the scene look's fog and
// sky curves (no GL).
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace {

// The smallest and largest corner of the geometry's vertices.
std::pair<glm::vec3, glm::vec3> extent(const engine::RenderGeometry& g) {
    // The corners start inverted, at +1e9 and -1e9, so the first vertex replaces both. Geometry
    // with no vertices would return them inverted, so callers assert the vertex count before
    // measuring.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : g.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo, hi};
}

// googletest builds a new fixture for each test, so a test starts with its own engine and a
// freshly loaded scene 0, and no objects carry over. Objects come from the scene, which keeps
// them; the helper hands back a reference.
struct Effects : ::testing::Test {
    Effects() {
        engine.registerScene(0, {"Effects", {}});
        engine.loadSceneNow(0);
    }
    engine::SceneObject& object(const glm::vec3& at = glm::vec3(0.0f)) {
        auto& o = engine.scene().createObject("Object");
        o.transform().setPosition(at);
        return o;
    }
    engine::Engine engine;
};

TEST_F(Effects, TrailsDropPointsByDistanceAndForgetThemAfterTheirTime) {
    auto& o = object();
    auto& trail = o.addComponent<engine::TrailRenderer>();
    trail.minVertexDistance = 1.0f;
    trail.time = 1.0f;
    trail.startWidth = 2.0f;
    trail.endWidth = 0.0f;
    trail.faceCamera = false;
    // Quarter metres are exact in floating point, so the 1 m spacing is met exactly at i = 4 and i
    // = 8. Points therefore drop at 0 s, 0.2 s and 0.4 s, and the object stops at 2.5 m, half a
    // metre past the last one.
    for (int i = 0; i <= 10; ++i) {  // 0.25 m every 0.05 s
        o.transform().setPosition({0, 0, 0.25f * static_cast<float>(i)});
        trail.step(0.05 * i);
    }
    EXPECT_EQ(trail.points().size(), 3u) << "at 0, 1 and 2 m";
    // The object has not moved, so no point is added. The first is now 1.02 s old, past the 1 s
    // limit, while the second is 0.82 s old and stays.
    trail.step(1.02);
    EXPECT_EQ(trail.points().size(), 2u) << "the first point, dropped at 0 s, is gone";

    engine::RenderGeometry g;
    trail.buildStrip({0, 10, 0}, 1.02, g);
    // Two points and the head at the object: three pairs of vertices, two quads.
    ASSERT_EQ(g.vertices.size(), 6u);
    EXPECT_EQ(g.indices.size(), 12u);
    // Pairs run from the oldest point to the object: vertices 0 and 1 are the tail, 4 and 5 the
    // head, which has the full startWidth.
    const float headWidth = glm::length(g.vertices[5].position - g.vertices[4].position);
    const float tailWidth = glm::length(g.vertices[1].position - g.vertices[0].position);
    EXPECT_NEAR(headWidth, 2.0f, 1e-4f);
    EXPECT_LT(tailWidth, headWidth);
    for (const auto& v : g.vertices) EXPECT_NEAR(v.position.y, 0.0f, 1e-5f) << "flat on the ground";
    o.setActive(false);
    EXPECT_TRUE(trail.points().empty()) << "disabling clears it";
}

TEST_F(Effects, AProjectorsFootprintLiesOnTheGroundAheadOfItWithinItsReach) {
    auto& o = object({0, 1, 0});
    // Read as a full angle, a 20 degree view centred 15 degrees down spans 5 to 25 degrees below
    // the horizon. From 1 m up even the shallowest ray meets the ground about 11 m out, inside the
    // 20 m far clip.
    o.transform().setRotation(engine::math::euler(15, 0, 0));
    auto& p = o.addComponent<engine::Projector>();
    p.farClip = 20.0f;
    p.fieldOfView = 20.0f;
    p.resolution = 4;
    engine::RenderGeometry g;
    p.buildGeometry(g);
    // A resolution of 4 means four cells a side: 5 x 5 = 25 vertices and 16 quads of 6 indices.
    ASSERT_EQ(g.vertices.size(), 25u);
    EXPECT_EQ(g.indices.size(), 4u * 4u * 6u);
    for (const auto& v : g.vertices) {
        EXPECT_NEAR(v.position.y, 0.03f, 1e-4f);
        EXPECT_GT(v.position.z, 0.0f);
        EXPECT_LE(glm::length(v.position - glm::vec3(0, 1, 0)), 20.0f + 1e-3f);
        EXPECT_GE(v.color.w, 0.0f);
    }
    // The near edge (bottom row) lands closer than the far edge and is brighter.
    EXPECT_LT(g.vertices[2].position.z, g.vertices[22].position.z);
    // Rows hold five vertices, so index 2 is the middle of the first row and 22 = 4 x 5 + 2 the
    // middle of the last.
    EXPECT_GT(g.vertices[2].color.w, g.vertices[22].color.w);
    o.transform().setPosition({0, -1, 0});
    // Without clearing, the 25 vertices of the first build could remain and the emptiness check
    // would say nothing about the second.
    g.clear();
    p.buildGeometry(g);
    EXPECT_TRUE(g.vertices.empty()) << "under the ground it draws nothing";
}

TEST_F(Effects, BlobShadowsTurnWithTheirObjectAndFadeAsItRises) {
    auto& o = object({3, 0.5f, 0});
    o.transform().setRotation(engine::math::euler(0, 90, 0));
    auto& b = o.addComponent<engine::BlobShadow>();
    // Width and length differ on purpose of the check: a quarter turn must swap them, giving 4
    // along x and 2 along z. A square shadow would pass unturned.
    b.size = {2, 4};
    b.opacity = 0.8f;
    b.fadeHeight = 4.0f;
    engine::RenderGeometry g;
    b.buildQuad(g);
    ASSERT_EQ(g.vertices.size(), 4u);
    const auto [lo, hi] = extent(g);
    EXPECT_NEAR(hi.x - lo.x, 4.0f, 1e-4f) << "turned side on, its length runs along x";
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 0.02f, 1e-5f);
    // Opacity falls in proportion to height over fadeHeight: at 0.5 m of 4 m, 0.8 x 0.875 = 0.7.
    EXPECT_NEAR(g.vertices[0].color.w, 0.8f * (1.0f - 0.5f / 4.0f), 1e-4f);
    o.transform().setPosition({3, 5, 0});
    // At 5 m the same formula would give 1 - 5/4 = -0.25, so the result has to be clamped to
    // exactly zero, and a zero opacity builds no quad.
    EXPECT_EQ(b.currentOpacity(), 0.0f);
    g.clear();
    b.buildQuad(g);
    EXPECT_TRUE(g.vertices.empty());
}

TEST_F(Effects, ABlobShadowFacingStraightDownTurnsWithItsUp) {
    // Pitched 90 degrees like a projector over the ground, then turned side on.
    auto& o = object({0, 0.5f, 0});
    // Pointing straight down, the object's forward has no horizontal part to take a heading from.
    // Its up vector lies flat instead, and after the 90 degree turn it runs along x, so the 4 m
    // length must too.
    o.transform().setRotation(engine::math::euler(90, 90, 0));
    auto& b = o.addComponent<engine::BlobShadow>();
    b.size = {2, 4};
    engine::RenderGeometry g;
    b.buildQuad(g);
    ASSERT_EQ(g.vertices.size(), 4u);
    const auto [lo, hi] = extent(g);
    EXPECT_NEAR(hi.x - lo.x, 4.0f, 1e-4f) << "its length follows the heading its up gives";
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
}

TEST(RenderLook, FogFactorsFollowTheirCurves) {
    engine::RenderLook look;
    look.fogStart = 10;
    look.fogEnd = 110;
    look.fogDensity = 0.05f;
    // The factor is the share of the surface's own colour that is left, so 1 means no fog, even at
    // 500 m, far past fogEnd.
    EXPECT_EQ(look.fogFactor(500.0f), 1.0f) << "fog off";
    look.fog = true;
    // Linear fog is (110 - d) / 100, clamped: 60 m gives 0.5, 0 m would give 1.1 and 200 m -0.9.
    // The exponential modes use density x distance: 0.05 x 20 = 1 gives exp(-1) in both, and 40 m
    // gives 2, squared to 4.
    struct Case {
        engine::FogMode mode;
        float distance, factor;
    } cases[] = {
        {engine::FogMode::Linear, 0, 1},      {engine::FogMode::Linear, 60, 0.5f},
        {engine::FogMode::Linear, 200, 0},    {engine::FogMode::Exponential, 20, std::exp(-1.0f)},
        {engine::FogMode::ExponentialSquared, 20, std::exp(-1.0f)}, {engine::FogMode::ExponentialSquared, 40, std::exp(-4.0f)},
    };
    for (const Case& c : cases) {
        look.fogMode = c.mode;
        EXPECT_NEAR(look.fogFactor(c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST(RenderLook, TheSkyRunsFromTheGroundColourThroughTheHorizonToTheTop) {
    engine::RenderLook look;
    auto near = [](const engine::Color& a, const engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
    };
    EXPECT_TRUE(near(look.skyColor({0, 1, 0}), look.skyTop));
    // The direction is five units long, so the result must not depend on its length or run past
    // the bottom colour.
    EXPECT_TRUE(near(look.skyColor({0, -5, 0}), look.skyBottom));
    EXPECT_TRUE(near(look.skyColor({1, 0, 0}), look.skyHorizon));
    const engine::Color mid = look.skyColor({1, 1, 0});
    // Halfway up, the colour is a blend. The red check holds only while the default skyTop has
    // less red than skyHorizon, so a change to those defaults can break it.
    EXPECT_GT(mid.b, std::min(look.skyHorizon.b, look.skyTop.b) - 1e-6f);
    EXPECT_LT(mid.r, look.skyHorizon.r);
}

}  // namespace
