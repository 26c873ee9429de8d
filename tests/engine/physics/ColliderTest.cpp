// Collider shapes: bounds, closest points, meshes (including refused ones), the compound a
// body makes of its colliders, and refusal of bad shape values.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Queries.h"

using engine::RigidBody;
using physicstest::PhysicsTest;
namespace physics = engine::physics;

namespace {

using PhysicsColliders = PhysicsTest;

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    // A NaN in either point makes this comparison false, so it counts as a failure.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// A 10 x 10 m quad in the xz plane at height 0, centred on the origin.
engine::MeshCollider& quad(engine::SceneObject& o) {
    // The two triangles share the diagonal from corner 0 to corner 2, and both wind so that their
    // normals point up.
    return o.addComponent<engine::MeshCollider>(std::vector<glm::vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
}

TEST_F(PhysicsColliders, ClosestPointsAndBoundsPerShape) {
    auto& a = scene().createObject("box");
    a.transform().setPosition({10, 0, 0});
    a.transform().setRotation(engine::math::euler(0, 90, 0));
    // The yaw of 90 degrees lays the 4 m side along x, and the centre is lifted by 1: the box
    // fills x 8 to 12, y 0 to 2 and z -1 to 1, the bounds checked below.
    auto& boxShape = a.addComponent<engine::BoxCollider>(glm::vec3(2, 2, 4), glm::vec3(0, 1, 0));
    auto& s = scene().createObject("sphere");
    auto& sphere = s.addComponent<engine::SphereCollider>(1.0f);
    auto& c = scene().createObject("capsule");
    c.transform().setPosition({0, 0, 20});
    // The height of 3 includes the two caps of radius 0.5, so the straight part runs from z = 19
    // to 21 and the tip is at 21.5.
    auto& capsule = c.addComponent<engine::CapsuleCollider>(0.5f, 3.0f, 2);  // along z, 2 m between the caps
    auto& m = scene().createObject("mesh");
    m.transform().setPosition({0, -3, 0});
    auto& mesh = quad(m);

    struct Case {
        engine::Collider* collider;
        glm::vec3 query, expected;
    };
    const Case cases[] = {
        {&boxShape, {20, 1, 0}, {12, 1, 0}},              // the yawed box is 4 m long along x
        {&boxShape, {10, 1.5f, 0.5f}, {10, 1.5f, 0.5f}},  // inside: itself
        {&sphere, {0, 5, 0}, {0, 1, 0}},
        {&sphere, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}},
        {&capsule, {3, 0, 21}, {0.5f, 0, 21}},  // beside the straight part
        {&capsule, {0, 0, 30}, {0, 0, 21.5f}},  // beyond the cap
        {&mesh, {2, 7, 1}, {2, -3, 1}},
        {&mesh, {9, -3, 0}, {5, -3, 0}},
    };
    // No step has run since the transforms were set, so closest points and bounds must already
    // follow them.
    for (const Case& k : cases) EXPECT_TRUE(near(k.collider->closestPoint(k.query), k.expected)) << k.collider->name();

    const engine::Bounds b = boxShape.bounds();
    EXPECT_TRUE(near(b.min, {8, 0, -1}, 0.01f));
    EXPECT_TRUE(near(b.max, {12, 2, 1}, 0.01f));
    EXPECT_TRUE(near(capsule.bounds().size(), {1, 1, 3}, 0.01f));
}

TEST_F(PhysicsColliders, MeshesCarryBodiesAndRefuseBrokenData) {
    auto& road = scene().createObject("road");
    auto& mesh = quad(road);
    EXPECT_EQ(mesh.triangleCount(), 2u);
    // The ball lands where x equals z, right on the edge shared by the two triangles, and must not
    // sink through the seam.
    auto& b = ball("ball", {1, 3, 1});
    seconds(2.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f);
    engine::RaycastHit hit;
    // The ray goes down at x = -2, z = 2, away from the ball, so the mesh is what it meets first.
    ASSERT_TRUE(physics::raycast(scene(), {-2, 1, 2}, {0, -1, 0}, 5.0f, hit));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_GE(hit.triangleIndex, 0);

    engine::LogCapture log;
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));                            // not triangles
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));              // index out of range
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, std::nanf(""), 0}, {0, 0, 1}}, {0, 1, 2}));  // NaN vertex
    EXPECT_FALSE(mesh.setMesh({}, {}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
    EXPECT_EQ(mesh.triangleCount(), 2u) << "the old mesh stays";

    // A non-convex mesh on a moving body is left out (one line); a convex one works.
    log.clear();
    auto& rock = scene().createObject("rock");
    rock.transform().setPosition({-3, 2, -3});
    const std::vector<glm::vec3> tetra{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    // The faces wind outwards: 0, 1, 2 is the base in the plane y = 0, with its normal pointing
    // down.
    const std::vector<std::uint32_t> faces{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    auto& rockMesh = rock.addComponent<engine::MeshCollider>(tetra, faces);
    rock.addComponent<RigidBody>();
    steps(1);
    // The mesh is turned down when the step builds the body's shape, not when the components are
    // added.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(rock.getComponent<RigidBody>()->attachedColliders().empty());
    // The change is made on a live body, which has to pick up the collider in the steps that
    // follow, with no new component.
    rockMesh.setConvex(true);
    seconds(2.0f);
    EXPECT_EQ(rock.getComponent<RigidBody>()->attachedColliders().size(), 1u);
    // The origin is a corner of the base, so at rest its height is that of the quad, 0.
    EXPECT_NEAR(rock.transform().position().y, 0.0f, 0.05f) << "the tetrahedron rests on its base";
}

TEST_F(PhysicsColliders, TheCentreOfMassFollowsTheCollidersUntilSet) {
    auto& o = scene().createObject("dumbbell");
    auto& body = o.addComponent<RigidBody>();
    body.setUseGravity(false);
    auto& big = scene().createObject("big", &o);
    big.transform().setLocalPosition({-1, 0, 0});
    big.addComponent<engine::BoxCollider>(glm::vec3(2.0f));  // volume 8
    auto& small = scene().createObject("small", &o);
    small.transform().setLocalPosition({3, 0, 0});
    small.addComponent<engine::BoxCollider>(glm::vec3(1.0f));  // volume 1
    steps(1);
    // The centre is weighted by volume: (-8 + 3) / 9 = -0.556.
    EXPECT_TRUE(near(body.centerOfMass(), {(8.0f * -1.0f + 1.0f * 3.0f) / 9.0f, 0, 0}));
    body.setCenterOfMass({0, -0.5f, 0});
    // Without the small box a computed centre would move to -1, so the next check would notice if
    // the set centre were dropped.
    small.getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_TRUE(near(body.centerOfMass(), {0, -0.5f, 0})) << "a set centre stays";
    body.resetCenterOfMass();
    // The reset takes effect without a step and counts the enabled collider alone, the big box at
    // -1.
    EXPECT_TRUE(near(body.centerOfMass(), {-1, 0, 0}));
    EXPECT_TRUE(near(o.transform().position(), {0, 0, 0})) << "nothing moved";
}

// The body's compound follows a collider moved on the body (through any object between them,
// or the body's scale), and only then: carrying the body around moves nothing on it.
TEST_F(PhysicsColliders, ACompoundFollowsCollidersMovedOnTheBodyNotTheBodyMoving) {
    auto& o = scene().createObject("body");
    auto& body = o.addComponent<RigidBody>();
    body.setUseGravity(false);
    o.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto& mount = scene().createObject("mount", &o);
    auto& part = scene().createObject("part", &mount);
    part.transform().setLocalPosition({2, 0, 0});
    part.addComponent<engine::BoxCollider>(glm::vec3(1.0f));  // same volume: the centre is halfway
    steps(1);
    // The moves below build on this starting centre, so the test stops here if it is wrong.
    ASSERT_TRUE(near(body.centerOfMass(), {1, 0, 0}));

    struct Move {
        const char* what;
        std::function<void()> apply;
        glm::vec3 centre;  // expected, in the body's space
    };
    // The moves add up, and with equal volumes the centre is half the part's offset. The part goes
    // from (2, 0, 0) to (2, 0, 2), then (-2, 0, 2), and the doubled scale puts it at (-4, 0, 4),
    // which gives (-2, 0, 2).
    const Move moves[] = {
        {"the body carried and turned", [&] {
             o.transform().setPositionAndRotation({5, 0, 3}, engine::math::euler(0, 30, 0));
         }, {1, 0, 0}},
        {"the object between moved", [&] { mount.transform().setLocalPosition({0, 0, 2}); }, {1, 0, 1}},
        {"the collider's own object moved", [&] { part.transform().setLocalPosition({-2, 0, 0}); }, {-1, 0, 1}},
        {"the body scaled (offsets are in metres)", [&] { o.transform().setLocalScale(glm::vec3(2.0f)); }, {-2, 0, 2}},
    };
    for (const Move& m : moves) {
        m.apply();
        steps(2);
        EXPECT_TRUE(near(body.centerOfMass(), m.centre)) << m.what;
    }
}

TEST_F(PhysicsColliders, BadShapeValuesAreRefusedWithOneLineEach) {
    auto& o = scene().createObject("o");
    auto& b = o.addComponent<engine::BoxCollider>();
    auto& s = o.addComponent<engine::SphereCollider>();
    auto& c = o.addComponent<engine::CapsuleCollider>();
    // The capture starts after the components are added, so it counts the setters' errors alone.
    engine::LogCapture log;
    EXPECT_FALSE(b.setSize({1, 0, 1}));
    EXPECT_FALSE(b.setCenter({std::nanf(""), 0, 0}));
    EXPECT_FALSE(s.setRadius(-1.0f));
    // The direction is an axis index, with 2 for z as in the capsule above, so 3 names no axis.
    EXPECT_FALSE(c.setDirection(3));
    EXPECT_FALSE(c.setHeight(INFINITY));
    // One material has a negative friction, the next a bounciness above 1; either value refuses
    // the material as a whole, so its name is not taken over either.
    EXPECT_FALSE(b.setMaterial({"bad", -0.1f, 0.0f}));
    EXPECT_FALSE(b.setMaterial({"bad", 0.5f, 1.5f}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 7);
    EXPECT_EQ(b.size(), glm::vec3(1.0f));
    EXPECT_EQ(b.material().name, "");
}

}  // namespace
