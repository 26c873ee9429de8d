// What the renderer decides to draw, without GL: frustum culling, layer masks,
// batching, draw order, camera order and rectangles, and the light budget.
#include <gtest/gtest.h>

#include "content/scenes/ShowcaseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

namespace {

using engine::FramePlan;
using engine::Quality;

// Every test starts with one camera at the origin, looking along +z, in an otherwise empty scene.
// The pointer does not own the camera, which is a component of a scene object.
struct FramePlans : ::testing::Test {
    FramePlans() {
        engine.registerScene(0, {"Plan", {}});
        engine.loadSceneNow(0);
        auto& o = scene().createObject("Camera");
        camera = &o.addComponent<engine::Camera>();
        camera->setClipPlanes(0.3f, 100.0f);
    }
    engine::Scene& scene() { return engine.scene(); }
    // Each call makes a new mesh, while the material is whatever the caller shares, so boxes merge
    // by common material and not by common mesh.
    engine::MeshRenderer& box(const glm::vec3& at, engine::MaterialPtr m, const glm::vec3& size = glm::vec3(1.0f)) {
        auto& o = scene().createObject("Box");
        o.transform().setPosition(at);
        return o.addComponent<engine::MeshRenderer>(engine::makeBox(size), std::move(m));
    }
    // The 320 x 180 target is 16:9. With a 60 degree view that gives a half-height of 5.77 and a
    // half-width of 10.26 at 10 m, which the culling cases rely on, so another size would shift
    // their edges.
    FramePlan plan(int level = 3) { return engine::planFrame(engine, 320, 180, Quality::preset(level)); }
    // Counts renderers rather than commands: a merged command adds the number of meshes in it, one
    // drawn from its own buffers adds 1. Shadow commands are not counted.
    static int drawn(const engine::CameraPass& p) {
        int n = 0;
        for (const auto& c : p.opaque) n += c.mergedCount;
        for (const auto& c : p.transparent) n += c.mergedCount;
        return n;
    }
    engine::Engine engine;
    engine::Camera* camera = nullptr;
};

TEST_F(FramePlans, TheFrustumKeepsWhatTheCameraCanSeeAndNothingElse) {
    auto& b = box({0, 0, 10}, engine::makeMaterial({1, 1, 1, 1}));
    // The box reaches 0.5 m each way from its position. At z = 102 its front face is at 101.5,
    // past the 100 m far plane; at z = 0.1 it spans -0.4 to 0.6 and crosses the near plane at 0.3.
    // At x = -10.7 its inner side is at -10.2, within the half-width; at y = 6.1 its underside is
    // at 5.6, below the top edge.
    struct Case {
        glm::vec3 at;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, true},     {{0, 0, -10}, false},    // in front, behind
        {{0, 0, 99}, true},     {{0, 0, 102}, false},    // just inside and past the far plane
        {{0, 0, 0.1f}, true},                            // around the near plane
        {{-30, 0, 10}, false},  {{30, 0, 10}, false},    // beside the view
        {{-10.7f, 0, 10}, true},                         // straddling the left edge (half-width 10.26 at z = 10)
        {{0, 7, 10}, false},    {{0, 6.1f, 10}, true},   // above, and straddling the top edge (5.77)
    };
    // Mirroring swaps left and right in the picture but not which objects are in view, so both
    // passes share one table.
    for (bool mirrored : {false, true}) {
        camera->mirrored = mirrored;
        for (const Case& c : cases) {
            b.transform().setPosition(c.at);
            const FramePlan p = plan();
            ASSERT_EQ(p.passes.size(), 1u);
            EXPECT_EQ(drawn(p.passes[0]), c.visible ? 1 : 0) << c.at.x << "," << c.at.y << "," << c.at.z
                                                              << (mirrored ? " mirrored" : "");
            // With a single renderer in the scene, drawn and culled must add up to 1 in every
            // case.
            EXPECT_EQ(p.passes[0].culled, c.visible ? 0 : 1);
        }
    }
}

TEST_F(FramePlans, CullingMaskLeavesOutLayersAndDisabledRenderersAreNotDrawn) {
    auto& a = box({0, 0, 10}, engine::makeMaterial({1, 1, 1, 1}));
    a.object().setLayer(9);
    auto& b = box({1, 0, 10}, engine::makeMaterial({1, 1, 1, 1}));
    // The second box keeps its default layer, so it alone passes the mask.
    camera->cullingMask = ~engine::LayerMask::of(9);
    EXPECT_EQ(drawn(plan().passes[0]), 1);
    b.setEnabled(false);
    EXPECT_EQ(drawn(plan().passes[0]), 0);
    // The object is switched off before the component is switched back on, so the last plan tests
    // the object's state alone: an enabled renderer on an inactive object stays undrawn.
    b.object().setActive(false);
    b.setEnabled(true);
    EXPECT_EQ(drawn(plan().passes[0]), 0);
}

// A renderer is visible to the frame after one that drew it, and not before any frame was
// drawn, out of view, on a layer no camera draws, or once frames pass without a drawing.
TEST_F(FramePlans, ARendererIsVisibleForTheFrameAfterOneThatDrewIt) {
    auto& inView = box({0, 0, 10}, engine::makeMaterial({1, 1, 1, 1}));
    auto& behind = box({0, 0, -10}, engine::makeMaterial({1, 1, 1, 1}));
    auto& masked = box({1, 0, 10}, engine::makeMaterial({1, 1, 1, 1}));
    masked.object().setLayer(9);
    camera->cullingMask = ~engine::LayerMask::of(9);
    engine.frame(0.02f);
    EXPECT_FALSE(inView.isVisible()) << "no frame drawn yet";
    // Planning has a side effect here: it notes which renderers it drew, and the next
    // engine.frame() makes that the answer of isVisible(). The later frame() has no plan before
    // it, so the answer falls back to false.
    plan();
    engine.frame(0.02f);
    EXPECT_TRUE(inView.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(masked.isVisible());
    engine.frame(0.02f);
    EXPECT_FALSE(inView.isVisible()) << "the last frame drew nothing";
}

TEST_F(FramePlans, SmallMeshesThatShareAMaterialAreMergedIntoOneCommand) {
    auto a = engine::makeMaterial({1, 0, 0, 1}, "A");
    auto b = engine::makeMaterial({0, 1, 0, 1}, "B");
    auto c = engine::makeMaterial({0, 0, 1, 1}, "C");
    // The ten boxes stand at x = -5 to 4, well inside the view at 20 m, so none is lost to culling
    // and the merged count can be exactly 10.
    for (int i = 0; i < 10; ++i) box({static_cast<float>(i) - 5, 0, 20}, a);
    for (int i = 0; i < 5; ++i) box({static_cast<float>(i) - 2, 2, 20}, b);
    box({0, -2, 20}, c);  // alone: drawn from its own buffers
    auto& big = scene().createObject("Ground");
    big.addComponent<engine::MeshRenderer>(engine::makePlane(10, 10, 30, 30), a);  // 961 vertices: too big to merge
    big.transform().setPosition({0, -3, 20});

    const engine::CameraPass pass = plan().passes[0];
    // Four commands: the ten A boxes, the five B boxes, the lone C box and the ground, which
    // shares material A but stays apart.
    ASSERT_EQ(pass.opaque.size(), 4u);
    int merged10 = 0, merged5 = 0, own = 0;
    for (const auto& cmd : pass.opaque) {
        if (cmd.mergedCount == 10) {
            ++merged10;
            EXPECT_EQ(cmd.material, a.get());
            // A merged command has no mesh of its own: its triangles lie in the pass's shared
            // geometry, 36 indices for each box.
            EXPECT_EQ(cmd.mesh, nullptr);
            EXPECT_EQ(cmd.indexCount, 10u * 36u);
        }
        if (cmd.mergedCount == 5) ++merged5;
        if (cmd.mesh) ++own;
    }
    EXPECT_EQ(merged10, 1);
    EXPECT_EQ(merged5, 1);
    EXPECT_EQ(own, 2) << "the lone box and the big plane";
    // Each material's commands together (its state is set once), the group nearest the
    // camera first: A's middle box, straight ahead at 20 m.
    std::vector<const engine::Material*> order;
    // Runs of one material collapse to a single entry. Had A's boxes and A's ground been separated
    // by another material, A would be listed twice and the size would be 4.
    for (const auto& cmd : pass.opaque)
        if (order.empty() || order.back() != cmd.material) order.push_back(cmd.material);
    EXPECT_EQ(order.size(), 3u) << "no material appears twice";
    EXPECT_EQ(order.front(), a.get());
    // The merged triangles are in world space where their boxes are.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : pass.geometry.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Box centres plus or minus 0.5: x from -5 - 0.5 to 4 + 0.5, the top of the B row at 2 + 0.5,
    // the front faces at 20 - 0.5. Untransformed vertices would stay within half a metre of the
    // origin.
    EXPECT_NEAR(lo.x, -5.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 2.5f, 1e-4f);
    EXPECT_NEAR(lo.z, 19.5f, 1e-4f);
}

// Roads and fields hide little of what stands on them and are hidden by much of it: the
// depth test can skip their covered pixels only when they come after it.
TEST_F(FramePlans, WhatLiesFlatIsDrawnAfterWhatStandsNearestFirstAmongEach) {
    auto road = engine::makeMaterial({0.3f, 0.3f, 0.3f, 1}, "Road");
    auto field = engine::makeMaterial({0.2f, 0.6f, 0.2f, 1}, "Field");
    auto car = engine::makeMaterial({0.8f, 0.1f, 0.1f, 1}, "Car");
    auto wall = engine::makeMaterial({0.6f, 0.6f, 0.6f, 1}, "Wall");
    auto plane = [&](const glm::vec3& at, float w, float l, engine::MaterialPtr m) {
        auto& o = scene().createObject("Plane");
        o.transform().setPosition(at);
        o.addComponent<engine::MeshRenderer>(engine::makePlane(w, l), std::move(m));
    };
    // The road is added first and is nearest, so neither insertion order nor plain nearest-first
    // sorting could give the order expected below.
    plane({0, -1, 12}, 14, 24, road);     // the nearest of all
    plane({0, -1.02f, 60}, 40, 40, field);
    box({0, 0, 30}, car, {2, 1.5f, 4});
    box({0, 0, 50}, wall, {4, 3, 1});
    const engine::CameraPass pass = plan().passes[0];
    std::vector<std::string> order;
    for (const auto& cmd : pass.opaque) order.push_back(cmd.material->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Car", "Wall", "Road", "Field"}));

    // The cases agree with a limit of a quarter of the shorter ground side: 2 / 8 is just flat,
    // 2.1 / 8 is not, and the slope's 3 / 14 is. The barrier shows that the longer side must not
    // decide, since 0.8 / 20 would pass as flat.
    struct Case {
        const char* what;
        glm::vec3 size;
        bool flat;
    } cases[] = {
        {"a road segment", {14, 0, 20}, true},
        {"a gently sloping one", {14, 3, 20}, true},
        {"a barrier", {0.2f, 0.8f, 20}, false},
        {"a car", {1.8f, 1.4f, 4.2f}, false},
        {"a low wide block", {8, 2, 8}, true},
        {"a slightly taller one", {8, 2.1f, 8}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::liesFlat({-c.size * 0.5f, c.size * 0.5f}), c.flat) << c.what;
}

TEST_F(FramePlans, TransparentSurfacesAreDrawnFarthestFirst) {
    auto glass = engine::makeMaterial({1, 1, 1, 0.5f});
    glass->blend = engine::BlendMode::Transparent;
    // The depths are jumbled so that creation order cannot pass for sorting. The boxes share one
    // material, which would let them merge if they were opaque.
    for (float z : {5.0f, 30.0f, 12.0f, 50.0f}) box({0, 0, z}, glass);
    const engine::CameraPass pass = plan().passes[0];
    ASSERT_EQ(pass.transparent.size(), 4u) << "not merged: their order matters";
    for (size_t i = 1; i < pass.transparent.size(); ++i)
        EXPECT_GT(pass.transparent[i - 1].distance, pass.transparent[i].distance);
}

// Both extra cameras are created after the fixture's, whose default depth lies between -1 and 2,
// so the order of the passes has to come from depth and not from creation.
TEST_F(FramePlans, CamerasRunByDepthAndTheirRectanglesBecomePixels) {
    auto& mirror = scene().createObject("Mirror").addComponent<engine::Camera>();
    mirror.setDepth(2.0f);
    mirror.setRect({0.25f, 0.75f, 0.5f, 0.25f});
    auto& back = scene().createObject("Back").addComponent<engine::Camera>();
    back.setDepth(-1.0f);
    const FramePlan p = plan();
    ASSERT_EQ(p.passes.size(), 3u);
    EXPECT_EQ(p.passes[0].view.camera, &back);
    EXPECT_EQ(p.passes[1].view.camera, camera);
    EXPECT_EQ(p.passes[2].view.camera, &mirror);
    const engine::ViewSetup& v = p.passes[2].view;
    // The rectangle is in fractions of the 320 x 180 target: 0.25 x 320 = 80, 0.75 x 180 = 135,
    // 0.5 x 320 = 160 and 0.25 x 180 = 45.
    EXPECT_EQ(v.x, 80);
    EXPECT_EQ(v.y, 135);
    EXPECT_EQ(v.width, 160);
    EXPECT_EQ(v.height, 45);
    camera->setEnabled(false);
    EXPECT_EQ(plan().passes.size(), 2u);
    // First does not mean lowest depth: the camera at -1 would win then, but the one created
    // before it does. Once tagged, the later one takes over.
    EXPECT_EQ(engine::Camera::main(engine), &mirror) << "no MainCamera tag: the first enabled camera";
    back.object().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(engine), &back);
}

TEST_F(FramePlans, DistantObjectsDrawTheirCoarserLevelsOfDetailOrNothing) {
    auto& r = box({0, 0, 5}, engine::makeMaterial({1, 1, 1, 1}), {2, 2, 2});
    auto coarse = engine::makeBox({2, 2, 2});
    r.mesh = engine::makePlane(2, 2, 30, 30);  // 961 vertices: drawn from its own buffers
    // Each level pairs a mesh with the share of the view's height below which it takes over. A
    // null mesh draws nothing.
    r.lods = {{coarse, 0.2f}, {nullptr, 0.02f}};
    // The detailed mesh's bounds are 2.83 m across and the view is 2 x d x tan(30) high:
    // under 20% of it beyond 12.2 m, under 2% beyond 122 m.
    struct Case {
        float distance;
        const engine::Mesh* drawn;
    } cases[] = {{5, r.mesh.get()}, {11, r.mesh.get()}, {14, coarse.get()}, {95, coarse.get()}};
    // At 11 m the mesh fills 2.83 / 12.7 = 22% of the height and keeps its detail; at 14 m it is
    // 17.5%, so the coarse box takes over, and at 95 m 2.6%, still above the hiding limit. Nothing
    // else is there to merge with, so the command's mesh pointer shows which level was chosen.
    for (const Case& c : cases) {
        r.transform().setPosition({0, 0, c.distance});
        const engine::CameraPass pass = plan().passes[0];
        ASSERT_EQ(pass.opaque.size(), 1u) << c.distance;
        EXPECT_EQ(pass.opaque[0].mesh, c.drawn) << c.distance;
    }
    // The far plane has to move out first. At 100 m it would cull the object at 200 m, and the
    // list would be empty whatever the levels of detail did. There the share is 2.83 / 231 = 1.2%.
    camera->setClipPlanes(0.3f, 1000.0f);
    r.transform().setPosition({0, 0, 200});
    EXPECT_TRUE(plan().passes[0].opaque.empty()) << "smaller than 2% of the picture: hidden";
}

TEST_F(FramePlans, ARaceSizedSceneCostsFewDrawCalls) {
    const content::showcase::SceneSummary sum = content::showcase::buildRaceSizedScene(scene());
    camera->setEnabled(false);  // the scene brings its own
    engine.runFrames(30);       // traffic moves, smoke and sparks come out
    const FramePlan p = plan(3);
    ASSERT_EQ(p.passes.size(), 1u);
    const engine::CameraPass& pass = p.passes[0];
    // The budget covers all three lists, so work moved from one to another still counts against
    // the 55.
    const size_t commands = pass.opaque.size() + pass.shadows.size() + pass.transparent.size();
    EXPECT_GT(sum.renderers, 300);
    EXPECT_LE(commands, 55u) << sum.renderers << " renderers";
    EXPECT_GT(pass.culled, 0) << "cars behind the camera are left out";
    EXPECT_EQ(pass.shadows.size(), 1u) << "every blob shadow in one command";
    // The sun is held in its own field and does not use up one of the two per-pixel places.
    EXPECT_EQ(pass.lights.pixel.size(), 2u) << "Good lights two besides the sun";
    EXPECT_NE(pass.lights.sun, nullptr);
}

// ---- lights --------------------------------------------------------------------

struct LightBudget : FramePlans {
    // Appends to the list in creation order and returns the pointer, so that tests can compare
    // selections by identity. Every light gets a range of 10 m, which decides whether it can touch
    // the view.
    const engine::Light* add(engine::LightType type, const glm::vec3& at, float intensity = 1.0f,
                             engine::LightRenderMode mode = engine::LightRenderMode::Auto) {
        auto& o = scene().createObject("Light");
        o.transform().setPosition(at);
        auto& l = o.addComponent<engine::Light>();
        l.type = type;
        l.setIntensity(intensity);
        l.setRange(10.0f);
        l.renderMode = mode;
        lights.push_back(&l);
        return &l;
    }
    std::vector<const engine::Light*> lights;
};

TEST_F(LightBudget, TheSunIsAlwaysPerPixelAndTheNearestLampsFillThePixelThenVertexSlots) {
    using T = engine::LightType;
    // The weaker sun comes first, and the far lamp before the near one, so taking lights in list
    // order would fail: the brightest directional light must become the sun, and lamps must be
    // sorted by distance.
    const auto* weakSun = add(T::Directional, {}, 0.3f);
    const auto* sun = add(T::Directional, {}, 1.0f);
    const auto* far = add(T::Point, {0, 0, 40});
    const auto* near = add(T::Point, {0, 0, 5});
    const auto* mid = add(T::Point, {0, 0, 15});
    // Its 10 m range ends at z = -30, still behind the camera, so it should appear in neither
    // list.
    const auto* behind = add(T::Point, {0, 0, -40});  // its range cannot reach the view
    const auto* forced = add(T::Point, {0, 0, 60}, 1.0f, engine::LightRenderMode::ForcePixel);
    const auto* vertexOnly = add(T::Point, {0, 0, 4}, 5.0f, engine::LightRenderMode::ForceVertex);
    // The closest lamp of all, but at zero intensity it adds no light and must not take a slot.
    const auto* dark = add(T::Point, {0, 0, 3}, 0.0f);
    const engine::Frustum f = camera->frustum(16.0f / 9.0f);

    // With two per-pixel places, the forced lamp takes one despite being 60 m away and the second
    // sun the other. The rest go to the vertex list by distance: 4, 5, 15 and 40 m. The 4 m lamp
    // is the brightest, yet its mode keeps it out of the per-pixel list.
    engine::LightSelection s = engine::selectLights(lights, 2, {0, 0, 0}, &f);
    EXPECT_EQ(s.sun, sun);
    // A second sun outranks any lamp; the forced light counts towards the two.
    EXPECT_EQ(s.pixel, (std::vector<const engine::Light*>{forced, weakSun}));
    EXPECT_EQ(s.vertex, (std::vector<const engine::Light*>{vertexOnly, near, mid, far}));
    (void)behind;
    (void)dark;

    // The last argument caps the vertex list at 2. The second sun, with no per-pixel place left,
    // moves there ahead of the lamps, the 4 m lamp takes the other slot, and those at 5, 15 and 40
    // m are dropped.
    s = engine::selectLights(lights, 0, {0, 0, 0}, &f, 2);
    EXPECT_EQ(s.pixel, (std::vector<const engine::Light*>{forced})) << "past the level's count of 0";
    EXPECT_EQ(s.vertex, (std::vector<const engine::Light*>{weakSun, vertexOnly})) << "beyond the budget: left out";
}

}  // namespace

namespace {

TEST_F(FramePlans, ACameraUsesOnlyTheLightsMeantForALayerItDraws) {
    // The three lamps stand in front of the camera at 5, 6 and 7 m, so their masks, not their
    // positions, tell them apart.
    auto lamp = [this](float z, engine::LayerMask mask) {
        auto& o = scene().createObject("Lamp");
        o.transform().setPosition({0, 0, z});
        auto& l = o.addComponent<engine::Light>();
        l.cullingMask = mask;
        return &l;
    };
    const engine::Light* everything = lamp(5, engine::LayerMask::all());
    lamp(6, engine::LayerMask::none());
    lamp(7, engine::LayerMask::of(10));
    camera->cullingMask = engine::LayerMask::of(0) | engine::LayerMask::of(9);

    const FramePlan p = plan();
    // This count is made for the whole plan, before any camera's mask applies: the lamp for layer
    // 10 still counts, although this pass does not use it.
    EXPECT_EQ(p.lampCount, 2) << "a light that lights no layer keeps no slot";
    ASSERT_EQ(p.passes.size(), 1u);
    const engine::LightSelection& s = p.passes[0].lights;
    // Joining both lists keeps the check independent of whether the lamp got a per-pixel or a
    // vertex slot.
    std::vector<const engine::Light*> used = s.pixel;
    used.insert(used.end(), s.vertex.begin(), s.vertex.end());
    EXPECT_EQ(used, (std::vector<const engine::Light*>{everything})) << "layer 10 is not drawn by this camera";
}

}  // namespace

namespace {

// A per-pixel light reaches a box when its range touches any part of it, not only its
// middle; a directional light reaches everything.
TEST(PixelLightReach, TheRangeMustTouchTheBoxAndDirectionalLightsReachEverything) {
    engine::Engine engine;
    engine.registerScene(0, {"Reach", {}});
    engine.loadSceneNow(0);
    auto& o = engine.scene().createObject("Lamp");
    auto& lamp = o.addComponent<engine::Light>();
    lamp.setRange(4.0f);  // at the origin
    // The selection is filled by hand, so the reach test runs without a camera or selectLights. It
    // holds a pointer, so later changes to the lamp show through it.
    engine::LightSelection lights;
    lights.pixel = {&lamp};
    // The distance that counts is from the lamp to the nearest point of the box. A corner at (2.8,
    // 2.8, 0) is 3.96 m away, inside 4; one at (2.9, 2.9, 0) is 4.10 m away, outside, although 2.9
    // is below 4 on each axis. The long box is centred at z = 31.5 but begins at 3.
    struct Case {
        const char* what;
        engine::Bounds box;
        bool reached;
    } cases[] = {
        {"around the lamp", {{-1, -1, -1}, {1, 1, 1}}, true},
        {"a long box whose middle is far but whose end is near", {{-2, -1, 3}, {2, 1, 60}}, true},
        {"its nearest corner just inside the range", {{2.8f, 2.8f, 0}, {5, 5, 1}}, true},
        {"its nearest corner just outside", {{2.9f, 2.9f, 0}, {5, 5, 1}}, false},
        {"far ahead", {{-2, -1, 4.5f}, {2, 1, 60}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::pixelLightsReach(lights, c.box), c.reached) << c.what;
    EXPECT_FALSE(engine::pixelLightsReach(engine::LightSelection{}, cases[0].box)) << "no pixel lights";
    lamp.type = engine::LightType::Directional;
    // The same box that was out of reach as a point light's target above, so only the lamp's type
    // has changed.
    EXPECT_TRUE(engine::pixelLightsReach(lights, cases[4].box)) << "a directional light has no range";
}

TEST_F(FramePlans, SmallMeshesOutOfEveryPixelLightsReachMergeApartAndSaySo) {
    auto& o = scene().createObject("Lamp");
    o.transform().setPosition({0, 0, 10});
    auto& lamp = o.addComponent<engine::Light>();
    lamp.setRange(5.0f);
    auto paint = engine::makeMaterial({1, 1, 1, 1}, "Paint");
    // The groups share a material and would otherwise make one command of seven. The lamp at z =
    // 10 reaches 5 m, so it touches these boxes, whose front faces are at 10.5, while the other
    // group begins at 39.5. The group sizes differ so that the loop below can tell them apart by
    // mergedCount.
    for (int i = 0; i < 3; ++i) box({static_cast<float>(i) - 1, 0, 11}, paint);  // under the lamp
    for (int i = 0; i < 4; ++i) box({static_cast<float>(i) - 2, 0, 40}, paint);  // far beyond it
    auto& ground = scene().createObject("Ground");
    ground.addComponent<engine::MeshRenderer>(engine::makePlane(10, 10, 30, 30), paint);  // drawn on its own
    ground.transform().setPosition({0, -1, 60});

    const FramePlan p = plan(3);
    ASSERT_EQ(p.passes.size(), 1u);
    // The lamp must hold a per-pixel place: with that list empty, no command could be marked
    // pixelLit and the split would not be tested.
    ASSERT_EQ(p.passes[0].lights.pixel.size(), 1u);
    int near = 0, far = 0;
    for (const auto& cmd : p.passes[0].opaque) {
        if (cmd.mergedCount == 3) {
            ++near;
            EXPECT_TRUE(cmd.pixelLit);
        } else if (cmd.mergedCount == 4) {
            ++far;
            EXPECT_FALSE(cmd.pixelLit);
        } else {
            // Anything not merged as 3 or 4 must be the ground with its own mesh. Seven boxes
            // merged together would land here with a null mesh and fail.
            EXPECT_NE(cmd.mesh, nullptr);
            EXPECT_FALSE(cmd.pixelLit) << "the ground lies beyond the lamp's range";
        }
    }
    EXPECT_EQ(near, 1);
    EXPECT_EQ(far, 1);
}

}  // namespace
