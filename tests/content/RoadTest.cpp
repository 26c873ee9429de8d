/*
 * Builds the pooled road in an otherwise empty scene and probes it with rays, checking what lies
 * across it and how it follows the camera. The fixture sets up the camera and the pool, then runs
 * one frame so that rays can hit the colliders; groundAt looks down for the surface and across
 * looks sideways for barrier and rail. The last test moves the camera and expects the rearmost
 * segment at the far end.
 */
#include "content/road/Road.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/render/Camera.h"
#include "game/race/bomb/BL_BarrierCollisionProtector.h"
#include "game/race/road/BL_RoadPooling.h"

using engine::physics::raycast;
using Side = game::BL_BarrierCollisionProtector::CollisionSide;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

struct RoadContent : ::testing::Test {
    RoadContent() {
        content::registerContent();
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        camera = &scene().createObject("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        pool = &content::addRoadPool(scene());
        engine.frame(kDt);  // the world takes in the colliders
    }
    engine::Scene& scene() { return engine.scene(); }

    // What a ray straight down at (x, z) lands on first (triggers left out).
    std::string groundAt(float x, float z) {
        engine::RaycastHit hit;
        // Starts 5 m up and reaches 5 m below zero, so a surface near y = 0 is well within range.
        if (!raycast(scene(), {x, 5.0f, z}, {0, -1, 0}, 10.0f, hit)) return "nothing";
        return hit.collider->material().name;
    }
    // Where a ray along +x or -x from the centre line at knee height stops.
    engine::RaycastHit across(float direction, float z, engine::QueryTriggers triggers) {
        engine::RaycastHit hit;
        // The result is dropped: callers tell a miss by the null collider. The triggers argument
        // decides whether the ray stops at the trigger barrier or passes on to the rail.
        raycast(scene(), {0.0f, 0.5f, z}, {direction, 0, 0}, 30.0f, hit, engine::LayerMask::all(), triggers);
        return hit;
    }

    engine::Engine engine;
    engine::SceneObject* camera = nullptr;
    game::BL_RoadPooling* pool = nullptr;
};

TEST_F(RoadContent, RegistersBothSegmentTemplates) {
    for (const char* name : {content::kRoadSegmentA, content::kRoadSegmentB})
        EXPECT_TRUE(engine::TemplateRegistry::instance().contains(name)) << name;
}

TEST_F(RoadContent, PoolLaysTwentyHundredMetreSegmentsFromBehindTheStart) {
    EXPECT_EQ(pool->roadLength, (std::vector<float>{100.0f, 100.0f}));
    ASSERT_EQ(pool->roads.size(), 20u);
    for (size_t i = 0; i < pool->roads.size(); ++i) {
        const std::string copied = std::string(i % 2 ? content::kRoadSegmentB : content::kRoadSegmentA) + "(Clone)";
        EXPECT_EQ(pool->roads[i]->name(), copied);
        // Segment 0 starts at -100 and segment 19 at 1800, so the laid road ends at 1900.
        EXPECT_FLOAT_EQ(pool->roads[i]->transform().position().z, -100.0f + 100.0f * static_cast<float>(i));
    }
}

TEST_F(RoadContent, AsphaltThenShoulderThenBarrierThenRailAcrossTheRoad) {
    // Samples the first segment, the join at 0, both sides of a segment's middle, and the last
    // metre before 1900.
    for (float z : {-90.0f, 0.0f, 49.9f, 50.1f, 1899.0f}) {
        EXPECT_EQ(groundAt(0.0f, z), "Asphalt") << z;
        EXPECT_EQ(groundAt(-9.9f, z), "Asphalt") << z;
        EXPECT_EQ(groundAt(9.9f, z), "Asphalt") << z;
        EXPECT_EQ(groundAt(10.2f, z), "Shoulder") << z;
        EXPECT_EQ(groundAt(-10.2f, z), "Shoulder") << z;
    }
    for (float direction : {-1.0f, 1.0f}) {
        const engine::RaycastHit rail = across(direction, 30.0f, engine::QueryTriggers::Ignore);
        ASSERT_NE(rail.collider, nullptr);
        EXPECT_FALSE(rail.collider->isTrigger());
        EXPECT_NEAR(rail.point.x, direction * 11.5f, 1e-3f);

        // The same ray with triggers counted meets the barrier at 10.5 before the rail at 11.5.
        const engine::RaycastHit barrier = across(direction, 30.0f, engine::QueryTriggers::Collide);
        ASSERT_NE(barrier.collider, nullptr);
        EXPECT_TRUE(barrier.collider->isTrigger());
        EXPECT_NEAR(barrier.point.x, direction * 10.5f, 1e-3f);
        auto* protector = barrier.collider->object().getComponent<game::BL_BarrierCollisionProtector>();
        ASSERT_NE(protector, nullptr);
        EXPECT_EQ(protector->collisionSide, direction < 0 ? Side::Left : Side::Right);
    }
}

TEST_F(RoadContent, RecycledSegmentsTakeTheirGroundAlong) {
    EXPECT_EQ(groundAt(0.0f, 1950.0f), "nothing");
    // This is 150 m past the end of segment 0, which spans -100 to 0.
    camera->transform().setPosition({0.0f, 5.0f, 150.0f});
    engine.frame(kDt);
    engine.frame(kDt);
    // The next slot after segment 19 is 1800 + 100; index 0 still finds the moved segment.
    EXPECT_FLOAT_EQ(pool->roads[0]->transform().position().z, 1900.0f);
    EXPECT_EQ(groundAt(0.0f, 1950.0f), "Asphalt");
    EXPECT_EQ(groundAt(0.0f, -50.0f), "nothing");
}

}  // namespace
