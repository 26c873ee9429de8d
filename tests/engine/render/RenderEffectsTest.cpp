// Effects in pictures: particles, trails, the headlight projector, blob shadows, bloom,
// lens flares and the quality level's render scale; and the frame's counters.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Math.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/TrailRenderer.h"

using engine::Color;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::near;
using rendertest::str;

namespace {

using RenderEffects = rendertest::RenderFixture;

// Plain mean of the three channels, with alpha ignored: {1, 0.5, 0} gives 0.5. The tests compare
// such readings from the same pixel, so no weighting by colour is needed.
float brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// A grey floor under a camera at eye height looking a little down the road.
struct RenderRoad : RenderEffects {
    void SetUp() override {
        RenderEffects::SetUp();
        // The base SetUp returning early does not stop this one, so without a renderer the scene
        // is left unbuilt and camera stays null.
        if (!gl) return;
        camera = &addCamera({0, 2, 0});
        // Pitched 20 degrees down from 2 m up, the view's centre line meets the floor about 5.5 m
        // ahead (2 / tan 20), so the point at 6 m that ahead() samples lies just above the middle
        // of the picture.
        camera->transform().setRotation(engine::math::euler(20, 0, 0));
        // Dim light on a mid-grey floor leaves room for a reading to fall under a shadow and to
        // rise under a beam without clipping at white.
        look().ambientLight = {0.4f, 0.4f, 0.4f, 1};
        auto floorMaterial = engine::makeMaterial({0.5f, 0.5f, 0.5f, 1});
        floorMaterial->smoothness = 0.0f;
        auto& floor = scene().createObject("Floor");
        floor.addComponent<engine::MeshRenderer>(engine::makePlane(40, 80), floorMaterial);
    }
    // The floor's pixel 6 m ahead on the centre line.
    Color ahead(const engine::Image& img) {
        const glm::vec3 v = camera->worldToViewportPoint({0, 0, 6}, static_cast<float>(kWidth) / kHeight);
        // Viewport y grows upwards while image rows count from the top, hence the flip: v.y = 0.75
        // lands a quarter of the way down.
        return img.pixel(static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight));
    }
    engine::Camera* camera = nullptr;
};

// Each level is compared with itself, blob off and then on, because the level also changes how the
// scene is drawn; level 0, for one, renders at half resolution.
TEST_F(RenderRoad, BlobShadowDarkensTheGroundUnderItsObjectUnlessTheQualityLevelLeavesItOut) {
    auto& car = scene().createObject("Car");
    // Right above the sampled point and without a mesh, so only the blob can change that pixel.
    car.transform().setPosition({0, 0.5f, 6});
    auto& blob = car.addComponent<engine::BlobShadow>();
    blob.size = {3, 3};
    blob.opacity = 0.8f;
    // Level 2 draws blob shadows; level 0 (Fastest) leaves them out.
    for (int level : {2, 0}) {
        engine.service<engine::Quality>().setLevel(level);
        blob.setEnabled(false);
        const float without = brightness(ahead(draw()));
        blob.setEnabled(true);
        const float with = brightness(ahead(draw()));
        if (level == 2) {
            // More than 40 percent of the light has to go: a floor reading of 0.20 must drop below
            // 0.12.
            EXPECT_LT(with, without * 0.6f) << "darker under the object";
        } else {
            EXPECT_NEAR(with, without, 0.01f) << "no blob shadows at level 0";
        }
    }
}

TEST_F(RenderRoad, ProjectorLightsTheRoadInFrontOfItsObject) {
    const float before = brightness(ahead(draw()));
    auto& lamp = scene().createObject("Headlight");
    // From 0.7 m up at z = 3, the sampled point is about 13 degrees down. The lamp is pitched 10,
    // so the point sits some 3 degrees off the axis, inside the 15 degree half angle and well
    // short of farClip.
    lamp.transform().setPosition({0, 0.7f, 3});
    lamp.transform().setRotation(engine::math::euler(10, 0, 0));
    auto& beam = lamp.addComponent<engine::Projector>();
    beam.fieldOfView = 30.0f;
    beam.farClip = 15.0f;
    auto m = std::make_shared<engine::Material>();
    m->blend = engine::BlendMode::Additive;
    m->lit = false;
    m->texture = engine::makeSoftDisc(32);
    beam.material = m;
    const float lit = brightness(ahead(draw()));
    EXPECT_GT(lit, before + 0.15f) << "the beam adds light";
    // Facing back towards the camera, the beam leaves the sampled point behind it, so the reading
    // must return to the unlit one.
    lamp.transform().setRotation(engine::math::euler(10, 180, 0));
    EXPECT_NEAR(brightness(ahead(draw())), before, 0.02f) << "turned round, the road ahead is dark again";
}

TEST_F(RenderRoad, ParticlesAndTrailsShowWhereTheyAre) {
    const Color before = ahead(draw());
    auto& emitter = scene().createObject("Sparks");
    emitter.transform().setPosition({0, 0.3f, 6});
    auto& ps = emitter.addComponent<engine::ParticleSystem>();
    ps.startSpeed = {0, 0};
    ps.startSize = {1.5f, 1.5f};
    ps.startColor = {1, 0.5f, 0, 1};
    // No continuous emission: the only particles are the three emitted by hand, and with zero
    // speed they stay over the sampled point.
    ps.rateOverTime = 0;
    ps.emit(3);
    const Color sparks = ahead(draw());
    EXPECT_GT(sparks.r, before.r + 0.3f) << str(sparks);
    ps.stop(true);
    // Also proves the floor is bare again, so the sparks cannot tint the trail reading below.
    EXPECT_TRUE(near(ahead(draw()), before));

    // A flat red strip on the ground left by an object driving along the centre line.
    auto& marker = scene().createObject("Marker");
    auto& trail = marker.addComponent<engine::TrailRenderer>();
    trail.faceCamera = false;
    // Equal ends make width and colour the same along the whole strip, so the reading does not
    // depend on how old the sampled stretch is.
    trail.startWidth = trail.endWidth = 1.0f;
    trail.startColor = trail.endColor = {1, 0, 0, 1};
    trail.time = 10.0f;
    // White and unlit, so the trail's own red reaches the picture without being dimmed by the
    // ambient light.
    auto m = engine::makeMaterial({1, 1, 1, 1});
    m->lit = false;
    m->blend = engine::BlendMode::Transparent;
    trail.material = m;
    // The strip runs from z = 2 to 10, on both sides of the sampled 6 m. The steps are stamped 0.2
    // to 1.0 s, far within the 10 s lifetime, so no point expires on the way.
    for (int z = 2; z <= 10; ++z) {
        marker.transform().setPosition({0, 0.05f, static_cast<float>(z)});
        trail.step(z * 0.1);
    }
    const Color strip = ahead(draw());
    EXPECT_TRUE(near(strip, Color{1, 0, 0, 1})) << str(strip);
}

TEST_F(RenderEffects, BloomSpreadsBrightLightAroundEmissiveSurfaces) {
    addCamera();
    // One flat dark sky gives a known background of 0.1 everywhere, against which both the halo
    // and the untouched corner can be measured.
    look().skyHorizon = look().skyTop = look().skyBottom = {0.1f, 0.1f, 0.1f, 1};
    auto glow = flat({1, 1, 1, 1});
    addBox({0, 0, 10}, {1, 1, 1}, glow);
    const int x = kWidth / 2 + 11, y = kHeight / 2;  // 3 pixels beside the box
    engine.service<engine::Quality>().setLevel(2);
    const float plain = brightness(draw().pixel(x, y));
    engine.service<engine::Quality>().setLevel(4);  // bloom on
    const engine::Image bloomed = draw();
    EXPECT_GT(brightness(bloomed.pixel(x, y)), plain + 0.05f) << "a halo beside the box";
    EXPECT_NEAR(brightness(bloomed.pixel(5, 5)), 0.1f, 0.02f) << "dark corners stay dark";
}

TEST_F(RenderEffects, LensFlareShowsWhenTheSunIsInViewAndHidesBehindObjects) {
    addCamera();
    look().skyHorizon = look().skyTop = look().skyBottom = {0.1f, 0.1f, 0.1f, 1};
    // The sun straight ahead and a little up: its light travels back towards the camera.
    auto& sunObject = scene().createObject("Sun");
    sunObject.transform().setRotation(engine::math::euler(-10, 180, 0));
    auto& sun = sunObject.addComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sunObject.addComponent<engine::LensFlare>().brightness = 1.0f;
    engine.service<engine::Quality>().setLevel(4);  // flares on
    // A directional light has no position, so a point 100 m back against its direction stands in
    // for the sun when finding its pixel.
    const glm::vec3 at = -sunObject.transform().forward() * 100.0f;
    auto& cam = *engine::Camera::main(engine);
    const glm::vec3 vp = cam.worldToViewportPoint(at, static_cast<float>(kWidth) / kHeight);
    const int sx = static_cast<int>(vp.x * kWidth), sy = static_cast<int>((1.0f - vp.y) * kHeight);
    const float clear = brightness(draw().pixel(sx, sy));
    EXPECT_GT(clear, 0.5f) << "the glow over the sun";
    // A tenth of the same vector puts the box on the same line from the origin, 10 m out. Its grey
    // equals the sky's, so whatever brightness is left above 0.1 would have to come from the
    // flare.
    addBox(at * 0.1f, glm::vec3(3.0f), flat({0.1f, 0.1f, 0.1f, 1}), "Blocker");
    EXPECT_LT(brightness(draw().pixel(sx, sy)), 0.2f) << "hidden behind the box";
}

TEST_F(RenderEffects, RenderScaleDrawsTheSceneSmallerButTheWholeWindowIsFilled) {
    addCamera();
    addBox({0, 0, 5}, glm::vec3(1.0f), flat({1, 0, 0, 1}));
    engine.service<engine::Quality>().setLevel(0);  // half resolution
    const engine::Image img = draw();
    EXPECT_EQ(img.width, kWidth);
    // A half-size picture left unstretched would cover only a quarter of the window, so the box
    // would miss the centre.
    EXPECT_TRUE(near(img.pixel(kWidth / 2, kHeight / 2), Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(img.pixel(kWidth - 2, 2), skyAt(kWidth - 2, 2), 6.0f)) << "the far corner is sky, not black";
}

TEST_F(RenderEffects, CountersReportDrawCallsTrianglesAndCulling) {
    addCamera().clear = engine::CameraClear::SolidColor;  // no sky in the counts
    auto shared = flat({0.8f, 0.8f, 0.8f, 1});
    // Six columns by five rows, 1 m apart: i = 17 goes to x = 2.5, y = 0. At half a metre wide the
    // boxes never overlap, and all use the one material so that they can share a call.
    for (int i = 0; i < 30; ++i) addBox({static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) - 2.0f, 12}, glm::vec3(0.5f), shared);
    addBox({0, 0, -10}, glm::vec3(1.0f), shared, "Behind");
    draw();
    const engine::FrameCounters& c = gl->renderer().lastFrame();
    EXPECT_EQ(c.drawCalls, 1) << "thirty boxes in one call";
    // Two triangles for each of a box's six faces make 360; the box behind the camera would bring
    // it to 372 if it were drawn.
    EXPECT_EQ(c.triangles, 30 * 12);
    EXPECT_EQ(c.culled, 1);
    EXPECT_EQ(c.cameras, 1);
}

}  // namespace
