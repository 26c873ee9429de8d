// Rigid bodies: gravity and drag integrate as documented, force modes, limits and freezes,
// teleports through the transform, centre-of-mass moves, sleeping, fast bodies against thin
// walls, and repeatability.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/core/Log.h"

using engine::ForceMode;
using engine::RigidBody;
using physicstest::PhysicsTest;

namespace {

using PhysicsBody = PhysicsTest;

TEST_F(PhysicsBody, FallsUnderGravityAndComesToRestOnTheFloor) {
    auto& b = box("box", {0, 10, 0});
    // 25 steps of 0.02 s are half a second, hence the speed of 9.81 * 0.5 below. The stepped drop
    // is 1.275 m against 1.226 m for the exact parabola, a gap far wider than the tolerance, so
    // another integration order would fail here.
    steps(25);
    // Semi-implicit Euler: after n steps the drop is g dt² n (n + 1) / 2.
    const float n = 25.0f;
    EXPECT_NEAR(b.transform().position().y, 10.0f - 9.81f * dt() * dt() * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(b.getComponent<RigidBody>()->velocity().y, -9.81f * 0.5f, 1e-3f);

    floor();
    // From about 8.7 m, already moving at 4.9 m/s, the box lands in under a second; the rest of
    // the time lets it settle.
    seconds(4.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.01f) << "a unit box rests on its face";
    EXPECT_LT(glm::length(b.getComponent<RigidBody>()->velocity()), 0.01f);
}

TEST_F(PhysicsBody, DragScalesVelocityPerStepAsDocumented) {
    auto& o = box("box", {0, 0, 0});
    auto* b = o.getComponent<RigidBody>();
    b->setUseGravity(false);
    b->setDrag(2.0f);
    b->setAngularDrag(1.0f);
    b->setVelocity({10, 0, 0});
    b->setAngularVelocity({0, 5, 0});
    steps(50);
    // Each step divides the velocity by 1 + drag * dt. With drag 2 that is 1.04, and 50 steps
    // leave 10 / 1.04^50 = 1.407 m/s, where an exponential decay would leave 1.353.
    EXPECT_NEAR(b->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * dt()), 50.0f), 1e-3f);
    EXPECT_NEAR(b->angularVelocity().y, 5.0f * std::pow(1.0f / (1.0f + 1.0f * dt()), 50.0f), 1e-3f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityByTheirDefinition) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step from a push of 10 on a 2 kg body
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the
    // step: the four cases give 0.1, 0.2, 5 and 10 m/s.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        // Earlier boxes stay in the scene, so each new one starts 5 m further along x. None of
        // them gets far enough in the few steps left to touch the next and spoil its velocity.
        auto& o = box("b", {x += 5.0f, 0, 0}, glm::vec3(1.0f), 2.0f);
        auto* b = o.getComponent<RigidBody>();
        b->setUseGravity(false);
        b->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // No push is added before this second step. If the first one were kept, the Force case
        // would read 0.2 instead of 0.1.
        steps(1);
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-4f) << "forces last one step: " << static_cast<int>(c.mode);
    }
}

// No step runs in this test: impulses and velocity changes show in the velocities as soon as the
// call returns. The push also acts at a point outside the cube, whose half size is 0.5, since the
// point only sets the lever arm.
TEST_F(PhysicsBody, ForceAtPositionSpinsAndTorqueModesUseInertia) {
    auto& o = box("b", {0, 0, 0}, glm::vec3(1.0f), 6.0f);  // unit cube: I = m/6 = 1 about each axis
    auto* b = o.getComponent<RigidBody>();
    b->setUseGravity(false);
    b->setAngularDrag(0.0f);
    EXPECT_NEAR(b->inertiaTensor().x, 1.0f, 1e-4f);
    // An impulse of 1 N s along +z at 1 m to the right: linear 1/6 m/s, angular r x J = -1 about y... (x cross z = -y).
    b->addForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().z, 1.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(b->angularVelocity().y, -1.0f, 1e-3f);
    // The spin from the impulse is cleared so that the next check sees the torque alone.
    b->setAngularVelocity({0, 0, 0});
    b->addTorque({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(b->angularVelocity().z, 3.0f, 1e-3f);
    // Point velocity: v + w x r.
    const glm::vec3 pv = b->getPointVelocity(b->worldCenterOfMass() + glm::vec3(0, 1, 0));
    // The spin (0, 0, 3) crossed with the offset (0, 1, 0) is (-3, 0, 0). The linear velocity has
    // no x part, so this component comes from the spin alone.
    EXPECT_NEAR(pv.x, -3.0f, 1e-3f);
}

TEST_F(PhysicsBody, AngularSpeedLimitAndFreezes) {
    auto& a = box("spinner", {0, 0, 0});
    auto* spinner = a.getComponent<RigidBody>();
    spinner->setUseGravity(false);
    spinner->setAngularVelocity({0, 100, 0});
    steps(1);
    EXPECT_NEAR(glm::length(spinner->angularVelocity()), 7.0f, 1e-3f) << "default limit is 7 rad/s";

    auto& f = box("frozen", {10, 5, 0});
    auto* frozen = f.getComponent<RigidBody>();
    // Gravity stays on for this body, so the frozen y axis is held against a real pull, while x is
    // left free and must still answer the force.
    frozen->setConstraints(engine::BodyConstraints::FreezePositionY | engine::BodyConstraints::FreezeRotation);
    frozen->addForce({100, 0, 0});
    frozen->addTorque({0, 50, 0});
    steps(10);
    EXPECT_NEAR(f.transform().position().y, 5.0f, 1e-5f) << "gravity cannot move a frozen axis";
    EXPECT_GT(f.transform().position().x, 10.0f);
    EXPECT_NEAR(glm::length(frozen->angularVelocity()), 0.0f, 1e-6f);
}

TEST_F(PhysicsBody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    auto& o = box("box", {0, 0, 0});
    auto* b = o.getComponent<RigidBody>();
    b->setUseGravity(false);
    b->setVelocity({1, 0, 0});
    steps(5);
    // Position and rotation are set by separate calls between steps, and the next step has to
    // start from both. It then adds one step of motion: 100 + 1 * 0.02 = 100.02.
    o.transform().setPosition({100, 50, 0});
    o.transform().setRotation(engine::math::euler(0, 90, 0));
    steps(1);
    EXPECT_NEAR(o.transform().position().x, 100.0f + dt(), 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 50.0f, 1e-4f);
    EXPECT_NEAR(engine::math::angle(o.transform().rotation(), engine::math::euler(0, 90, 0)), 0.0f, 0.01f);
    // The velocity is in world space, so turning the body by 90 degrees does not turn it.
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->worldCenterOfMass().x, 100.0f + dt(), 1e-4f);
}

TEST_F(PhysicsBody, KinematicBodiesPushWhenMovedAndOnlyTeleportThroughTheTransform) {
    auto& pusher = box("pusher", {0, 0, 0}, glm::vec3(2, 2, 2));
    auto* kin = pusher.getComponent<RigidBody>();
    kin->setKinematic(true);
    auto& crate = box("crate", {0, 0, 3});
    crate.getComponent<RigidBody>()->setUseGravity(false);
    steps(1);
    // Scripted motion at 5 m/s: the kinematic body has that velocity and shoves the crate.
    for (int i = 0; i < 30; ++i) {
        // The target is an absolute position, 0.1 m further on each step, and 0.1 m in 0.02 s is
        // the 5 m/s read back below. The pusher's front starts at z = 1 and the crate's back at
        // 2.5, so they meet after about 15 of the 30 steps.
        kin->movePosition({0, 0, 5.0f * dt() * static_cast<float>(i + 1)});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, 5.0f * dt() * 30.0f, 1e-4f);
    EXPECT_NEAR(kin->velocity().z, 5.0f, 0.01f);
    EXPECT_GT(crate.getComponent<RigidBody>()->velocity().z, 4.0f);
    // A move of the transform is a teleport: no velocity.
    pusher.transform().setPosition({50, 0, 0});
    steps(1);
    // Read as motion, a jump of 50 m in one step would be about 2500 m/s and would hurl away
    // whatever it touched.
    EXPECT_NEAR(glm::length(kin->velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(pusher.transform().position().x, 50.0f, 1e-5f);
}

TEST_F(PhysicsBody, MovingTheCentreOfMassDoesNotJolt) {
    auto& o = box("box", {0, 0, 0}, glm::vec3(2.0f, 0.5f, 4.0f), 100.0f);
    auto* b = o.getComponent<RigidBody>();
    b->setUseGravity(false);
    b->setAngularDrag(0.0f);
    b->setVelocity({0, 0, 10});
    b->setAngularVelocity({0, 1.5f, 0});
    steps(3);
    // Three points that are not on one line fix the whole motion of a rigid body, so equal
    // velocities here mean that neither the linear nor the angular part has changed.
    const glm::vec3 probes[] = {{0, 0, 0}, {1, 0, 2}, {-1, 0.25f, -2}};
    for (int k = 0; k < 20; ++k) {
        const glm::vec3 pos = o.transform().position();
        const glm::quat rot = o.transform().rotation();
        glm::vec3 before[3];
        for (int i = 0; i < 3; ++i) before[i] = b->getRelativePointVelocity(probes[i]);
        // The velocity of the centre has to change with the centre for the points to keep theirs.
        // The first move, from 0 to (0, -0.2, -0.3) under a spin of 1.5 about y, changes it by 1.5
        // * -0.3 = -0.45 m/s along the body's x.
        b->setCenterOfMass({0.1f * static_cast<float>(k % 5), -0.2f, 0.3f * static_cast<float>(k % 3) - 0.3f});
        // Checked before the next step, so a shift made by the setter itself cannot hide in the
        // step's own motion.
        EXPECT_NEAR(glm::length(o.transform().position() - pos), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::math::angle(o.transform().rotation(), rot), 0.0f, 1e-3f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(glm::length(b->getRelativePointVelocity(probes[i]) - before[i]), 0.0f, 1e-3f)
                << "point " << i << " at change " << k;
        steps(1);
        // No jump: the origin moved by about its velocity times the step.
        EXPECT_NEAR(glm::length(o.transform().position() - pos), glm::length(before[0]) * dt(), 0.02f);
    }
}

TEST_F(PhysicsBody, SleepsAtRestAndWakesWhenPushed) {
    floor();
    auto& o = box("box", {0, 0.5f, 0});
    auto* b = o.getComponent<RigidBody>();
    // The box starts at its resting height, so this time is spent lying still until it falls
    // asleep by itself.
    seconds(3.0f);
    EXPECT_TRUE(b->isSleeping());
    b->addForce({0, 0, 50}, ForceMode::Impulse);
    // The impulse wakes the body at once, before a step has run.
    EXPECT_FALSE(b->isSleeping());
    steps(5);
    EXPECT_GT(o.transform().position().z, 0.1f);
    // The body is put to sleep while it still slides from the impulse of 50 on 1 kg.
    b->sleep();
    const glm::vec3 at = o.transform().position();
    steps(5);
    // The comparison is exact because a sleeping body must not be moved at all, not even by a
    // rounding error.
    EXPECT_EQ(o.transform().position(), at);
    b->wakeUp();
    EXPECT_FALSE(b->isSleeping());
}

TEST_F(PhysicsBody, FastBodiesDoNotPassThinBarriers) {
    // At 300 km/h a step covers 1.67 m. A crate of 0.5 m passes a 0.3 m wall between two
    // steps unless it is swept; a car-sized body must not get through either.
    struct Case {
        glm::vec3 size;
        bool ccd;
        bool passes;
    };
    // The last case is the control: without the sweep the crate does get past the wall, which
    // shows that the setup can catch a body slipping through.
    const Case cases[] = {
        {{1.8f, 1.4f, 4.5f}, true, false}, {{0.5f, 0.5f, 0.5f}, true, false}, {{0.5f, 0.5f, 0.5f}, false, true}};
    for (const Case& c : cases) {
        // A new engine for each case keeps the walls and bodies of the others out of the way.
        engine::Engine e;
        e.registerScene(0, {"s", {}});
        e.loadSceneNow(0);
        auto& wall = e.scene().createObject("wall");
        wall.transform().setPosition({0, 1, 20});
        wall.addComponent<engine::BoxCollider>(glm::vec3(10, 2, 0.3f));
        auto& o = e.scene().createObject("fast");
        // The crate's centre is at 0.9 + 11 * 1.667 = 19.23 and then at 20.9. The wall fills 19.85
        // to 20.15, so with a half size of 0.25 the crate touches it at neither step. Changing the
        // start, the speed or the step can break this.
        o.transform().setPosition({0, 1, 0.9f});  // 11 steps end short of the wall, 12 past it
        o.addComponent<engine::BoxCollider>(c.size);
        auto& body = o.addComponent<RigidBody>();
        body.setMass(1500.0f);
        body.setUseGravity(false);
        body.setContinuousCollision(c.ccd);
        body.setVelocity({0, 0, 300.0f / 3.6f});
        e.runFrames(50, 0.02f);
        const bool passed = o.transform().position().z > 20.0f;
        EXPECT_EQ(passed, c.passes) << "size " << c.size.z << " swept " << c.ccd << " ended at z "
                                    << o.transform().position().z;
    }
}

TEST_F(PhysicsBody, SameInputsGiveTheSameResults) {
    // Each run builds its own engine and scene, so nothing carries over from the first to the
    // second. The positions are copied out before the engine, and the objects the pointers refer
    // to, go away at the end of the lambda.
    auto run = [] {
        engine::Engine e;
        e.registerScene(0, {"s", {}});
        e.loadSceneNow(0);
        auto& f = e.scene().createObject("floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<engine::BoxCollider>(glm::vec3(50, 1, 50));
        std::vector<engine::SceneObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            auto& o = e.scene().createObject("b");
            // The boxes start 1.1 m apart in height with small sideways offsets and different
            // turns, so they tumble onto each other; in such a pile a tiny difference soon grows
            // into a visible one.
            o.transform().setPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                       0.2f * static_cast<float>(i % 2)});
            o.transform().setRotation(
                engine::math::euler(10.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0));
            o.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
            o.addComponent<RigidBody>();
            boxes.push_back(&o);
        }
        e.runFrames(200, 0.02f);
        std::vector<float> out;
        for (auto* o : boxes)
            for (int k = 0; k < 3; ++k) out.push_back(o->transform().position()[k]);
        return out;
    };
    // The floats are compared for exact equality, with no tolerance.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsBody, BadValuesAreRefusedWithOneLineEach) {
    auto& o = box("box", {0, 0, 0});
    auto* b = o.getComponent<RigidBody>();
    const float nan = std::nanf("");
    engine::LogCapture log;
    EXPECT_FALSE(b->setMass(0.0f));
    EXPECT_FALSE(b->setMass(nan));
    EXPECT_FALSE(b->setDrag(-1.0f));
    EXPECT_FALSE(b->setVelocity({nan, 0, 0}));
    EXPECT_FALSE(b->setCenterOfMass({0, INFINITY, 0}));
    EXPECT_FALSE(b->setInertiaTensor({1, 0, 1}));
    // The refusal of a force shows in the log and in the position, which must stay finite. This is
    // the seventh error line, after one for each of the six setters.
    b->addForce({nan, 0, 0});
    EXPECT_EQ(log.count(engine::LogLevel::Error), 7);
    EXPECT_EQ(b->mass(), 1.0f);
    // A NaN that had slipped into the body would reach its position with this step.
    steps(1);
    EXPECT_TRUE(std::isfinite(o.transform().position().x));
}

}  // namespace

namespace {
// The kind of shape Bullet holds for a body.
int shapeOf(engine::PhysicsWorld& world, const RigidBody& body) {
    const btCollisionObjectArray& objects = world.bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // The user pointer may be null, and the body field is compared only for links of the body
        // kind. The -1 at the end cannot be mistaken for a shape, as Bullet's box type is 0.
        const auto* link = static_cast<const engine::physics::Link*>(objects[i]->getUserPointer());
        if (link && link->kind == engine::physics::Link::Kind::Body && link->body == &body)
            return objects[i]->getCollisionShape()->getShapeType();
    }
    return -1;
}
}  // namespace

// A lone collider at the centre of mass is the body's own shape; an offset centre of mass,
// a second collider or a turned one make it a compound again. It rests on the floor alike.
TEST_F(PhysicsBody, ALoneColliderAtTheCentreOfMassIsTheBodysOwnShape) {
    floor();
    struct Case {
        const char* what;
        std::function<void(engine::SceneObject&)> setUp;
        int shape;
    };
    const std::vector<Case> cases{
        {"one box", [](engine::SceneObject&) {}, BOX_SHAPE_PROXYTYPE},
        {"centre of mass moved", [](engine::SceneObject& o) { o.getComponent<RigidBody>()->setCenterOfMass({0, -0.2f, 0}); },
         COMPOUND_SHAPE_PROXYTYPE},
        {"a second box on top",
         [this](engine::SceneObject& o) {
             // The small box is 0.5 m high, so at 0.75 its underside lies on the unit box's top
             // face. The lowest point stays 0.5 m below the origin, and the resting height is the
             // same as in the other cases.
             auto& top = scene().createObject("top", &o);
             top.transform().setLocalPosition({0, 0.75f, 0});
             top.addComponent<engine::BoxCollider>(glm::vec3(0.5f));
         },
         COMPOUND_SHAPE_PROXYTYPE},
        {"its box on a turned child",
         [this](engine::SceneObject& o) {
             // With its own box off, the body still has a single collider, but one that is turned
             // against it. The turn is about y, so the underside stays flat.
             o.getComponent<engine::BoxCollider>()->setEnabled(false);
             auto& turned = scene().createObject("turned", &o);
             turned.transform().setLocalRotation(engine::math::euler(0, 30, 0));
             turned.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
         },
         COMPOUND_SHAPE_PROXYTYPE},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's text is also the object's name, and the end of the test finds the second box
        // by it.
        auto& b = box(c.what, {x += 5.0f, 2.0f, 0});
        c.setUp(b);
        // The step lets the body take up what the setup changed before its shape is looked at.
        steps(1);
        const RigidBody& body = *b.getComponent<RigidBody>();
        EXPECT_EQ(shapeOf(world(), body), c.shape);
        seconds(3.0f);
        // This is the object's origin, not its centre of mass, so a lowered centre does not change
        // the expected height.
        EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
        EXPECT_LT(glm::length(body.velocity()), 0.01f);
    }
    // Back at its own centre, the lone box is the shape again.
    auto& moved = *scene().find("centre of mass moved");
    moved.getComponent<RigidBody>()->resetCenterOfMass();
    steps(1);
    EXPECT_EQ(shapeOf(world(), *moved.getComponent<RigidBody>()), BOX_SHAPE_PROXYTYPE);
}
