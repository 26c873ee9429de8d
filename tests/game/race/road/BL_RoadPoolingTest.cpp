/*
 * Checks the endless road: a pool measures its segment templates, lays copies end to end along z
 * and moves those left behind the camera to the front of the chain. Each test builds templates
 * from boxes with segment(), hands them to pool(), which wakes the component with its fields
 * already set, then moves the camera and runs frames. Laying out happens during that waking, so
 * the layout can be checked before any frame has run, while recycling needs a frame.
 */
#include "game/race/road/BL_RoadPooling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/road/BL_SetLightmapsManually.h"

using engine::SceneObject;
using game::BL_RoadPooling;

namespace {

// Only kAsphalt goes into the pool's layer mask; kScenery stands for any layer outside it.
constexpr int kAsphalt = 10;
constexpr int kScenery = 3;
constexpr float kDt = 1.0f / 60.0f;

// An empty running scene with a main camera the pool measures its distances from.
struct RoadPool : ::testing::Test {
    RoadPool() {
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        camera = &scene().createObject("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
    }
    engine::Scene& scene() { return engine.scene(); }

    // A segment template: a box renderer per (layer, z from, z to), the first on the root.
    SceneObject& segment(const std::string& name, const std::vector<std::tuple<int, float, float>>& boxes,
                         const glm::vec3& at = glm::vec3(0.0f)) {
        SceneObject& root = scene().createObject(name);
        root.transform().setPosition(at);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const auto [layer, from, to] = boxes[i];
            SceneObject& o = i == 0 ? root : scene().createObject(name + " part", &root);
            o.setLayer(layer);
            // The box is centred between its ends with its top at y = 0: from 20 to 90 it is 70
            // long and centred on z = 55.
            auto mesh = engine::makeBox({20.0f, 1.0f, to - from}, {1, 1, 1, 1}, {0.0f, -0.5f, (from + to) * 0.5f});
            o.addComponent<engine::MeshRenderer>(mesh, engine::makeMaterial({1, 1, 1, 1}));
        }
        return root;
    }
    // A pool over these templates, set up before it wakes.
    BL_RoadPooling& pool(const std::vector<SceneObject*>& templates, int copies = 10,
                         const std::function<void(BL_RoadPooling&)>& author = {}) {
        SceneObject& holder = scene().createObject("Road Pool");
        // Adding the component to an active object would wake it at once, with no templates and
        // default settings.
        holder.setActive(false);
        auto& p = holder.addComponent<BL_RoadPooling>();
        p.asphaltLayer = engine::LayerMask::of(kAsphalt);
        p.roadAmountInPool = copies;
        for (SceneObject* t : templates) p.roadObjects.push_back({t});
        // Runs after the defaults and templates are in place, so a test can change or extend them
        // before the pool reads them.
        if (author) author(p);
        holder.setActive(true);
        return p;
    }
    // Keeps the order of p.roads, so an index names the same segment before and after it is
    // recycled; sort the result before checking for gaps.
    std::vector<float> zs(const BL_RoadPooling& p) const {
        std::vector<float> out;
        for (const auto& r : p.roads) out.push_back(r->transform().position().z);
        return out;
    }
    void cameraTo(float z) { camera->transform().setPosition({0.0f, 5.0f, z}); }

    engine::Engine engine;
    SceneObject* camera = nullptr;
};

TEST_F(RoadPool, LaysTwoTemplatesTenTimesEndToEndUnderAllRoads) {
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    SceneObject& b = segment("B", {{kAsphalt, 0.0f, 100.0f}}, {3.0f, 0.25f, 40.0f});
    BL_RoadPooling& p = pool({&a, &b});

    EXPECT_EQ(p.roadLength, (std::vector<float>{100.0f, 100.0f}));
    ASSERT_EQ(p.roads.size(), 20u);
    SceneObject* all = scene().find("All Roads");
    ASSERT_NE(all, nullptr);
    for (size_t i = 0; i < p.roads.size(); ++i) {
        const SceneObject& road = *p.roads[i];
        EXPECT_EQ(road.name(), i % 2 == 0 ? "A(Clone)" : "B(Clone)") << i;
        EXPECT_EQ(road.transform().parent(), &all->transform()) << i;
        // Both templates are 100 long, so segment i starts at 100 * i. B's authored z of 40 plays
        // no part.
        EXPECT_FLOAT_EQ(road.transform().position().z, 100.0f * static_cast<float>(i)) << i;
        // Later copies move to the centre line and keep their template's height.
        if (i % 2 == 1) {
            EXPECT_FLOAT_EQ(road.transform().position().x, 0.0f) << i;
            EXPECT_FLOAT_EQ(road.transform().position().y, 0.25f) << i;
        }
    }
    EXPECT_FALSE(a.activeSelf()) << "templates only serve as sources";
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(p.index, 0);
}

TEST_F(RoadPool, MovesTheFirstSegmentToTheFrontOnceTheCameraIsTwoLengthsPastIt) {
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    SceneObject& b = segment("B", {{kAsphalt, 0.0f, 100.0f}});
    BL_RoadPooling& p = pool({&a, &b});
    const std::vector<float> laidOut = zs(p);

    // The first segment lies at z = 0 and is 100 long, so its limit is z = 200, and the camera
    // must be strictly beyond it.
    cameraTo(200.0f);
    engine.frame(kDt);
    EXPECT_EQ(zs(p), laidOut) << "exactly two lengths past is not yet enough";

    cameraTo(200.01f);
    engine.frame(kDt);
    std::vector<float> expected = laidOut;
    // The last of the 20 segments starts at 1900, so the next free place is 1900 + 100 = 2000.
    expected[0] = 2000.0f;
    EXPECT_EQ(zs(p), expected);
    EXPECT_EQ(p.index, 0) << "the cursor comes round to the first template every frame";

    // Driving on: the chain stays gap-free, always 20 segments ahead of z = camera - 300.
    for (float z = 200.0f; z < 5000.0f; z += 37.0f) {
        cameraTo(z);
        engine.frame(kDt);
    }
    // Recycled segments keep their place in the list, so positions must be sorted before
    // neighbours can be compared.
    std::vector<float> now = zs(p);
    std::sort(now.begin(), now.end());
    for (size_t i = 1; i < now.size(); ++i) EXPECT_FLOAT_EQ(now[i] - now[i - 1], 100.0f) << i;
    // The rearmost segment must not be overdue. The last camera position is 4973, so nothing may
    // remain below 4773.
    EXPECT_GE(now.front() + 200.0f, camera->transform().position().z);
}

TEST_F(RoadPool, MeasuresTheFirstRendererAndTheAsphaltOnlyAtTheOriginUnturned) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, float, float>> boxes;
        float length;
    };
    // The first renderer counts whatever its layer; further ones count only on the asphalt layer.
    // In the third case the scenery would stretch the measure to 330. In the last, the root's 0 to
    // 40 joined with 20 to 90 gives 90, not the child's own 70.
    const std::vector<Case> cases = {
        {"only its first renderer", {{kAsphalt, 0.0f, 40.0f}}, 40.0f},
        {"first renderer on another layer", {{kScenery, 0.0f, 40.0f}}, 40.0f},
        {"scenery beyond the asphalt is left out", {{kAsphalt, 0.0f, 40.0f}, {kScenery, -30.0f, 300.0f}}, 40.0f},
        {"asphalt children grow the measure", {{kScenery, 0.0f, 40.0f}, {kAsphalt, 20.0f, 90.0f}}, 90.0f},
    };
    for (const Case& c : cases) {
        // Turned a quarter round and moved: the measure is taken on an unturned copy at the origin.
        SceneObject& t = segment(c.what, c.boxes, {50.0f, 2.0f, 70.0f});
        // Measured in place, the turned box would show its width of 20 along z instead of its
        // length.
        t.transform().setRotation(engine::math::euler(0.0f, 90.0f, 0.0f));
        BL_RoadPooling& p = pool({&t}, 1);
        EXPECT_NEAR(p.roadLength.at(0), c.length, 1e-3f) << c.what;
    }
    // No frame has run since the pools woke, so their measuring copies are still counted here;
    // they go when the frame completes.
    const size_t before = scene().objectCount();
    engine.frame(kDt);
    EXPECT_LT(scene().objectCount(), before) << "the measuring copies are gone by the end of the frame";
}

TEST_F(RoadPool, AnimateNowFalseFreezesTheChain) {
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    BL_RoadPooling& p = pool({&a}, 5);
    const std::vector<float> laidOut = zs(p);
    p.animateNow = false;
    // Far beyond the whole chain of 5 * 100, so segments are overdue throughout the five frozen
    // frames.
    cameraTo(10000.0f);
    engine.runFrames(5, kDt);
    EXPECT_EQ(zs(p), laidOut);
    p.animateNow = true;
    engine.frame(kDt);
    EXPECT_NE(zs(p), laidOut);
}

TEST_F(RoadPool, FindsACameraThatComesIntoTheSceneAfterIt) {
    // Switched off before the pool wakes, so its first search finds no camera and reference stays
    // empty.
    camera->setActive(false);
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    BL_RoadPooling& p = pool({&a}, 5);
    EXPECT_FALSE(p.reference);
    SceneObject& late = scene().createObject("Late Camera");
    // This camera has no MainCamera tag, and the pool must still accept it.
    late.addComponent<engine::Camera>();
    late.transform().setPosition({0.0f, 0.0f, 250.0f});
    engine.frame(kDt);
    EXPECT_EQ(p.reference.get(), &late);
    // Finding the camera and recycling happen in the same frame: 250 is beyond the limit of 200,
    // so the first of five segments moves from 0 to 500.
    EXPECT_FLOAT_EQ(p.roads[0]->transform().position().z, 500.0f);
}

TEST_F(RoadPool, LeavesOutAMissingTemplateWithOneErrorLine) {
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    // Capturing has to begin before the pool is made, because the error is written while it wakes.
    engine::LogCapture log;
    // The empty entry must be dropped from roadObjects itself, which leaves one template and its
    // three copies.
    BL_RoadPooling& p = pool({&a}, 3, [](BL_RoadPooling& r) { r.roadObjects.push_back({}); });
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(p.roadObjects.size(), 1u);
    EXPECT_EQ(p.roads.size(), 3u);
    cameraTo(1000.0f);
    // Nothing is checked afterwards: it is enough that recycling runs through with the shortened
    // template list.
    engine.frame(kDt);
}

TEST_F(RoadPool, CopiesTakeTheBakedLightingOfTheirTemplate) {
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}, {kScenery, 0.0f, 100.0f}});
    std::vector<engine::MeshRenderer*> renderers;
    a.getComponentsInChildren(renderers, true);
    // The lighting must be set before the pool is made, since the copies are taken while it wakes.
    // Each renderer gets different values, so a mix-up between the two would show.
    renderers[0]->lightmapIndex = 2;
    renderers[0]->lightmapScaleOffset = {0.5f, 0.5f, 0.0f, 0.5f};
    renderers[1]->lightmapIndex = 4;
    renderers[1]->lightmapScaleOffset = {0.25f, 0.25f, 0.75f, 0.0f};
    BL_RoadPooling& p = pool({&a}, 2);

    ASSERT_NE(scene().find("SetLightmaps"), nullptr) << "made when the scene has none";
    for (const auto& road : p.roads) {
        std::vector<engine::MeshRenderer*> copied;
        road->getComponentsInChildren(copied, true);
        ASSERT_EQ(copied.size(), 2u);
        // Template and copy list their renderers in the same hierarchy order, so equal indices are
        // counterparts.
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(copied[i]->lightmapIndex, renderers[i]->lightmapIndex);
            EXPECT_EQ(copied[i]->lightmapScaleOffset, renderers[i]->lightmapScaleOffset);
        }
    }
}

TEST_F(RoadPool, UsesTheScenesLightmapKeeperWhenThereIsOne) {
    SceneObject& keeper = scene().createObject("Baked Lighting");
    // Placed before the pool wakes, so the pool finds this one and has no reason to create
    // "SetLightmaps".
    auto& own = keeper.addComponent<game::BL_SetLightmapsManually>();
    SceneObject& a = segment("A", {{kAsphalt, 0.0f, 100.0f}});
    pool({&a}, 1);
    EXPECT_EQ(scene().find("SetLightmaps"), nullptr);
    EXPECT_EQ(&game::BL_SetLightmapsManually::FindOrCreate(scene()), &own);
}

}  // namespace
