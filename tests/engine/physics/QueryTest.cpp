// Scene queries and the layer collision matrix: what rays, sweeps and overlaps see, how
// masks and triggers filter them, and how layers keep bodies apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Queries.h"

using engine::LayerMask;
using engine::QueryTriggers;
using engine::RaycastHit;
using engine::RigidBody;
using physicstest::PhysicsTest;
namespace physics = engine::physics;

namespace {

// The layer matrix is shared by the whole process rather than held by a scene, so a change would
// leak into later tests. Resetting it in the destructor also covers tests that stop early at a
// failed ASSERT.
struct PhysicsQueries : PhysicsTest {
    ~PhysicsQueries() override { physics::resetLayerCollisions(); }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestColliderWithPointNormalAndBody) {
    floor();
    auto& crate = box("crate", {0, 0.5f, 5});
    steps(1);
    RaycastHit hit;
    // The direction is deliberately two units long. The crate's near face is at z = 5 - 0.5 = 4.5,
    // and a distance counted in direction lengths would come out as 2.25 instead.
    ASSERT_TRUE(physics::raycast(scene(), {0, 0.5f, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.collider->object().name(), "crate");
    EXPECT_EQ(hit.rigidbody, crate.getComponent<RigidBody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "distance along the normalised direction";
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(physics::raycast(scene(), {3, 10, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->object().name(), "floor");
    // The floor has a collider but no rigid body, so the pointer left by the earlier crate hit
    // must be overwritten with null.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_FALSE(physics::raycast(scene(), {3, 10, 0}, {0, -1, 0}, 9.0f)) << "beyond maxDistance";
    EXPECT_FALSE(physics::raycast(scene(), {3, 10, 0}, {0, 1, 0}));

    // At y = 0.5 the ray runs parallel to the floor and above it, so the crate is the only hit.
    const auto all = physics::raycastAll(scene(), {0, 0.5f, -10}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(all.size(), 1u);
    // Straight down over the crate, the ray meets its top at y = 1 after 4 m and the floor at y =
    // 0 after 5 m, which fixes the expected order.
    const auto down = physics::raycastAll(scene(), {0, 5, 5}, {0, -1, 0});
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].collider->object().name(), "crate") << "nearest first";
    EXPECT_EQ(down[1].collider->object().name(), "floor");
}

TEST_F(PhysicsQueries, MasksAndTriggerOptionsFilterEveryQuery) {
    auto& wall = scene().createObject("wall");
    wall.setLayer(8);
    wall.transform().setPosition({0, 0, 10});
    wall.addComponent<engine::BoxCollider>(glm::vec3(4, 4, 1));
    auto& zone = scene().createObject("zone");
    // The trigger stands in front of the wall as seen from the origin, so it hides the wall from a
    // nearest-hit query whenever triggers count.
    zone.transform().setPosition({0, 0, 5});
    zone.addComponent<engine::BoxCollider>(glm::vec3(4, 4, 1)).setTrigger(true);

    const glm::vec3 o(0, 0, 0), fwd(0, 0, 1);
    RaycastHit hit;
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        const char* expected;  // nearest collider name, or "" for none
    };
    // The third case has nothing left to hit: the mask drops the wall and the trigger option drops
    // the zone. In the fourth the zone is allowed as a trigger but is not on layer 8, so the query
    // reaches the wall behind it.
    const Case cases[] = {{LayerMask::all(), QueryTriggers::Ignore, "wall"},
                          {LayerMask::all(), QueryTriggers::Collide, "zone"},
                          {~LayerMask::of(8), QueryTriggers::Ignore, ""},
                          {LayerMask::of(8), QueryTriggers::Collide, "wall"}};
    for (const Case& c : cases) {
        const std::string ray =
            physics::raycast(scene(), o, fwd, 50.0f, hit, c.mask, c.triggers) ? hit.collider->object().name() : "";
        EXPECT_EQ(ray, c.expected) << "ray, mask " << c.mask.bits;
        const std::string sweep = physics::sphereCast(scene(), o, 0.5f, fwd, hit, 50.0f, c.mask, c.triggers)
                                      ? hit.collider->object().name()
                                      : "";
        EXPECT_EQ(sweep, c.expected) << "sphere, mask " << c.mask.bits;
    }
    // The comma operator runs the cast first, so hit is filled before its distance is read. The
    // wall's face is at 9.5 and the radius is 0.5, so the centre travels 9 m. The default
    // arguments must ignore triggers, or the zone would stop the sphere at 4 m.
    EXPECT_NEAR((physics::sphereCast(scene(), o, 0.5f, fwd, hit), hit.distance), 9.0f, 0.02f)
        << "the sphere's surface stops at the wall face";

    EXPECT_EQ(physics::overlapSphere(scene(), {0, 0, 9}, 1.0f).size(), 1u);
    EXPECT_EQ(physics::overlapSphere(scene(), {0, 0, 9}, 1.0f, ~LayerMask::of(8)).size(), 0u);
    // The sizes are half extents: this box spans z 4.5 to 10.5 and reaches both the zone and the
    // wall. The last check below spans only 7 to 8 and reaches neither.
    EXPECT_EQ(physics::overlapBox(scene(), {0, 0, 7.5f}, {1, 1, 3}).size(), 1u) << "the trigger is ignored";
    EXPECT_EQ(physics::overlapBox(scene(), {0, 0, 7.5f}, {1, 1, 3}, glm::quat(1, 0, 0, 0), LayerMask::all(),
                                  QueryTriggers::Collide)
                  .size(),
              2u);
    EXPECT_TRUE(physics::overlapBox(scene(), {0, 0, 7.5f}, {1, 1, 0.5f}).empty()) << "between the two";
}

TEST_F(PhysicsQueries, QueriesSeeCompoundChildrenAndMovedStaticGeometry) {
    auto& car = scene().createObject("car");
    // The body sits on the parent, which has no collider of its own. Hits on the children must
    // name the child as the collider and the parent's body as the rigidbody.
    car.addComponent<RigidBody>().setUseGravity(false);
    auto& roof = scene().createObject("roof", &car);
    roof.setLayer(9);
    roof.transform().setLocalPosition({0, 2, 0});
    roof.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto& hull = scene().createObject("hull", &car);
    hull.addComponent<engine::BoxCollider>(glm::vec3(2.0f, 1.0f, 2.0f));
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider->object().name(), "roof");
    EXPECT_EQ(hit.rigidbody, car.getComponent<RigidBody>());
    // The roof, from y 1.5 to 2.5, shadows the hull, whose top is at 0.5, so masking layer 9 must
    // let the ray carry on down rather than end the query.
    ASSERT_TRUE(physics::raycast(scene(), {0, 10, 0}, {0, -1, 0}, 20.0f, hit, ~LayerMask::of(9)));
    EXPECT_EQ(hit.collider->object().name(), "hull") << "a child on a masked layer is skipped";

    // Static geometry moved by game code (recycled road) is found where it now is.
    auto& road = floor();
    // The 200 m slab now covers z 400 to 600. No step runs between the move and the rays, so the
    // queries themselves must notice the new position. The rays at x = 50 stay clear of the car.
    road.transform().setPosition({0, -0.5f, 500});
    EXPECT_FALSE(physics::raycast(scene(), {50, 5, 0}, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(physics::raycast(scene(), {50, 5, 500}, {0, -1, 0}, 10.0f));
}

// A trigger two objects below a turning, moving body is where its hierarchy puts it, also
// right after the object between them, or the trigger itself, is moved on the body.
TEST_F(PhysicsQueries, ATriggerRidingATurningBodyIsFoundWhereItsHierarchyPutsIt) {
    auto& car = box("car", {0, 0, 0}, glm::vec3(2, 1, 4));
    auto* body = car.getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 5});
    body->setAngularVelocity({0, 1, 0});
    auto& arm = scene().createObject("arm", &car);
    arm.transform().setLocalPosition({0, 0, 5});
    auto& tip = scene().createObject("tip", &arm);
    tip.transform().setLocalPosition({0, 0, 2});
    tip.addComponent<engine::BoxCollider>(glm::vec3(0.5f)).setTrigger(true);
    // A ray from 3 m above meets the tip's top face at +0.25 m. The side rays are 0.6 m off,
    // beyond the 0.35 m half diagonal of the 0.5 m cube, so they miss at any yaw, and a collider
    // left at an old pose would be noticed. A failed ASSERT leaves only this lambda, and the test
    // carries on.
    const auto tipIsAt = [&](const char* when) {
        const glm::vec3 at = tip.transform().position();
        RaycastHit hit;
        ASSERT_TRUE(physics::raycast(scene(), at + glm::vec3(0, 3, 0), {0, -1, 0}, 3.5f, hit, LayerMask::all(),
                                     QueryTriggers::Collide))
            << when;
        EXPECT_EQ(hit.collider->object().name(), "tip") << when;
        EXPECT_NEAR(hit.point.y, at.y + 0.25f, 1e-3f) << when;
        for (const glm::vec3& aside : {glm::vec3(0.6f, 0, 0), glm::vec3(0, 0, 0.6f)})
            EXPECT_FALSE(physics::raycast(scene(), at + aside + glm::vec3(0, 3, 0), {0, -1, 0}, 3.5f, LayerMask::all(),
                                          QueryTriggers::Collide))
                << when << ": nothing just beside it";
    };
    steps(20);
    tipIsAt("after the body turned");
    // Only the arm is moved here. The tip's own local position is unchanged, so its collider must
    // follow a change made one level above it.
    arm.transform().setLocalPosition({3, 0, 1});
    steps(1);
    tipIsAt("after the arm moved on the body");
    tip.transform().setLocalRotation(engine::math::euler(0, 30, 0));
    // The tip moves from ahead of the arm to 8 m behind it, far enough that its old place cannot
    // pass for the new one.
    tip.transform().setLocalPosition({0, 0, -8});
    steps(7);
    tipIsAt("after the trigger itself moved");
}

// Bodies wholly inside an axis-aligned box are taken as found without Bullet's contact test;
// the answers must be those of the exact test, which a turned query box (a quarter turn of the
// same square box) still gets.
TEST_F(PhysicsQueries, OverlapBoxFindsBodiesInsideAndAcrossItsFacesButNotBeyond) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float yaw;
        bool found;
    };
    // The query reaches 5 m along x and z and 2 m up, and each cube has a half size of 1. At x =
    // -5.99 the inner face is at -4.99, an overlap of 1 cm. At z = 6.1 the near face is at 5.1,
    // and at y = 3.2 the underside is at 2.2, both just outside.
    const Case cases[] = {
        {"inside", {0, 0, 0}, 0, true},
        {"turned inside", {2, 0, -2}, 45, true},
        {"across a face", {5, 0, 0}, 0, true},
        {"barely across a face", {-5.99f, 0, 0}, 0, true},
        {"beyond a face", {0, 0, 6.1f}, 0, false},
        {"above", {0, 3.2f, 0}, 0, false},
    };
    for (const Case& k : cases) {
        auto& o = box(k.name, k.at, glm::vec3(2.0f));
        o.transform().setRotation(engine::math::euler(0, k.yaw, 0));
        o.getComponent<RigidBody>()->setUseGravity(false);
    }
    // These parts overlap the cube at the origin. No step runs in this test, so nothing is pushed
    // apart and the positions above stay exact.
    auto& pair = scene().createObject("two boxes");
    pair.addComponent<RigidBody>().setUseGravity(false);
    for (float x : {-1.0f, 1.0f}) {
        auto& part = scene().createObject("part", &pair);
        part.transform().setLocalPosition({x, 0, 0});
        part.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    }
    // It lies well inside the query box, so only the layer mask can keep it out of the result.
    auto& masked = box("masked", {-2, 0, 2}, glm::vec3(1.0f));
    masked.setLayer(9);

    const glm::vec3 half{5, 2, 5};
    for (const glm::quat& turn : {glm::quat(1, 0, 0, 0), engine::math::euler(0, 90, 0)}) {
        const auto found = physics::overlapBox(scene(), {0, 0, 0}, half, turn, ~LayerMask::of(9));
        auto has = [&](const std::string& name) {
            // Counting, rather than looking for one match, also catches a collider reported twice.
            return std::count_if(found.begin(), found.end(),
                                 [&](const engine::Collider* c) { return c->object().name() == name; });
        };
        for (const Case& k : cases) EXPECT_EQ(has(k.name), k.found ? 1 : 0) << k.name;
        EXPECT_EQ(has("part"), 2) << "both children of a body inside";
        EXPECT_EQ(has("masked"), 0);
        // Four cases expected as found plus the two parts make six, so an unexpected extra
        // collider fails here even if its name is not checked above.
        EXPECT_EQ(found.size(), 6u);
    }
}

TEST_F(PhysicsQueries, BadQueriesAreRefusedWithOneLine) {
    floor();
    const float nan = std::nanf("");
    engine::LogCapture log;
    RaycastHit hit;
    // The refused inputs are, in turn, a zero direction, a NaN origin, a negative distance, a NaN
    // direction, a negative radius, a NaN radius and a negative half extent. Each must log exactly
    // one error, hence seven.
    EXPECT_FALSE(physics::raycast(scene(), {0, 1, 0}, {0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(physics::raycast(scene(), {nan, 1, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_FALSE(physics::raycast(scene(), {0, 1, 0}, {0, -1, 0}, -1.0f, hit));
    EXPECT_TRUE(physics::raycastAll(scene(), {0, 1, 0}, {0, nan, 0}).empty());
    EXPECT_FALSE(physics::sphereCast(scene(), {0, 1, 0}, -0.5f, {0, -1, 0}, hit));
    EXPECT_TRUE(physics::overlapSphere(scene(), {0, 0, 0}, nan).empty());
    EXPECT_TRUE(physics::overlapBox(scene(), {0, 0, 0}, {1, -1, 1}).empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 7);
    EXPECT_TRUE(physics::raycast(scene(), {0, 1, 0}, {0, -1, 0}, physics::kInfinity, hit)) << "infinity is fine";
}

TEST_F(PhysicsQueries, TheLayerMatrixDecidesWhatCollides) {
    EXPECT_TRUE(physics::layersCollide(3, 4));
    physics::setLayerCollision(3, 4, false);
    EXPECT_FALSE(physics::layersCollide(4, 3)) << "the matrix is symmetric";
    // Turning off the pair 3 and 4 must not stop layer 3 from colliding with itself.
    EXPECT_TRUE(physics::layersCollide(3, 3));
    EXPECT_FALSE(physics::collisionMask(3).contains(4));
    {
        engine::LogCapture log;
        physics::setLayerCollision(3, 32, false);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    }

    auto& f = floor();
    f.setLayer(4);
    // Both boxes start resting exactly on the floor's top face, so the only difference between
    // them is their layer.
    auto& ghost = box("ghost", {-2, 0.5f, 0});
    ghost.setLayer(3);
    auto& solid = box("solid", {2, 0.5f, 0});
    solid.setLayer(5);
    auto& probe = ghost.addComponent<physicstest::Probe>();
    seconds(1.0f);
    EXPECT_LT(ghost.transform().position().y, -1.0f) << "layer 3 falls through layer 4";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.01f);
    // A filtered pair must not report contacts either, not merely fail to push.
    EXPECT_EQ(probe.count("enter"), 0);

    // Changing the matrix applies to pairs from the next step on.
    physics::setLayerCollision(4, 5, false);
    // The solid box is already lying on the floor, so the change has to end an existing contact as
    // well as prevent new ones.
    seconds(1.0f);
    EXPECT_LT(solid.transform().position().y, -1.0f);
    // Queries take masks, not the matrix.
    EXPECT_TRUE(physics::raycast(scene(), {0, 5, 0}, {0, -1, 0}, 10.0f));
}

}  // namespace
