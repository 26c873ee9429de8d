// Abuse: ten thousand impacts between bodies at up to 300 km/h, with a wheeled car in the
// middle of it, must leave every number finite; lifecycle edges (copies, destruction and scene
// changes while bodies touch) must neither crash nor leave stale state behind.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Queries.h"

using engine::RigidBody;
using physicstest::PhysicsTest;
using physicstest::TestCar;

namespace {

using PhysicsStress = PhysicsTest;

// Counts only collisions that report a rigid body, so hits on the bodiless floor and walls do not
// add to the total. Counters share one integer through a pointer, which must outlive them.
struct ImpactCounter : engine::ComponentT<ImpactCounter> {
    explicit ImpactCounter(int* count) : count(count) {}
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.rigidbody) ++*count;
    }
    int* count;
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PhysicsStress, TenThousandImpactsAtUpTo300LeaveEverythingFinite) {
    floor(0.0f, 60.0f);
    for (int i = 0; i < 4; ++i) {
        auto& wall = scene().createObject("wall");
        const float a = static_cast<float>(i) * 90.0f;
        // Turning the offset (0, 5, 30) by 0, 90, 180 and 270 degrees puts one 60 m wall on each
        // side of the 60 m floor, closing the arena.
        wall.transform().setPositionAndRotation(engine::math::euler(0, a, 0) * glm::vec3(0, 5, 30),
                                                engine::math::euler(0, a, 0));
        wall.addComponent<engine::BoxCollider>(glm::vec3(60, 10, 1));
    }
    // A fixed seed keeps the random sequence the same from run to run, so a failure can be
    // repeated.
    engine::Random rng(7);
    int impacts = 0;
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 40; ++i) {
        auto& o = scene().createObject("b" + std::to_string(i));
        o.transform().setPosition({rng.range(-25.0f, 25.0f), rng.range(1.0f, 8.0f), rng.range(-25.0f, 25.0f)});
        // The 40 bodies become 14 boxes, 13 spheres and 13 capsules. In the default branch i % 3
        // is 2, so the capsules share the same last argument.
        switch (i % 3) {
            case 0:
                o.addComponent<engine::BoxCollider>(
                    glm::vec3(rng.range(0.3f, 2.0f), rng.range(0.3f, 2.0f), rng.range(0.3f, 4.0f)));
                break;
            case 1:
                o.addComponent<engine::SphereCollider>(rng.range(0.2f, 1.0f));
                break;
            default:
                o.addComponent<engine::CapsuleCollider>(rng.range(0.2f, 0.6f), rng.range(1.0f, 3.0f), i % 3);
                break;
        }
        auto& b = o.addComponent<RigidBody>();
        b.setMass(rng.range(1.0f, 3000.0f));
        o.addComponent<ImpactCounter>(&impacts);
        bodies.push_back(&b);
    }
    TestCar car = physicstest::makeCar(scene(), {0, 0, 0});
    car.root->addComponent<ImpactCounter>(&impacts);
    bodies.push_back(car.body);

    int step = 0;
    // The step cap ends the run if impacts become too rare, and the final check then fails instead
    // of the loop going on for ever.
    for (; step < 20000 && impacts < 10000; ++step) {
        // Relaunching every tenth step keeps the bodies from settling. The top speed is 300 / 3.6
        // = 83.3 m/s.
        if (step % 10 == 0)
            for (RigidBody* b : bodies) {
                // Fling towards a random point at up to 300 km/h.
                const glm::vec3 target(rng.range(-25.0f, 25.0f), rng.range(0.5f, 4.0f), rng.range(-25.0f, 25.0f));
                // If a body is already at its target the direction is zero rather than NaN, so the
                // test cannot itself feed in the values it looks for.
                const glm::vec3 dir = engine::math::normalizedOrZero(target - b->transform().position());
                b->setVelocity(dir * rng.range(5.0f, 300.0f / 3.6f));
                b->setAngularVelocity(rng.insideUnitSphere() * 20.0f);
            }
        car.motor(rng.range(-2000.0f, 2000.0f));
        car.steer(rng.range(-30.0f, 30.0f));
        steps(1);
        for (RigidBody* b : bodies) {
            // Checking after every single step stops the run at the first bad value and names the
            // body, before it can spread to others through contacts.
            ASSERT_TRUE(finite(b->transform().position())) << b->name() << " at step " << step;
            ASSERT_TRUE(finite(b->velocity()) && finite(b->angularVelocity())) << b->name() << " at step " << step;
            // Nothing escapes the arena through a wall or the floor.
            ASSERT_LT(glm::length(b->transform().position()), 200.0f) << b->name() << " at step " << step;
        }
        for (auto* w : car.wheels) {
            glm::vec3 p;
            glm::quat q;
            w->getWorldPose(p, q);
            ASSERT_TRUE(finite(p) && std::isfinite(w->rpm())) << w->name() << " at step " << step;
        }
    }
    EXPECT_GE(impacts, 10000) << "after " << step << " steps";
}

TEST_F(PhysicsStress, CopiesBuildTheirOwnBodiesAndWheels) {
    floor();
    TestCar car = physicstest::makeCar(scene(), {0, 0, 0});
    seconds(1.0f);
    // 0.73 is the default rest height, and 5 m sideways keeps the two 1.8 m wide cars apart.
    auto& copy = scene().instantiate(*car.root, glm::vec3(5, 0.73f, 0), glm::quat(1, 0, 0, 0));
    auto* copyBody = copy.getComponent<RigidBody>();
    ASSERT_NE(copyBody, car.body);
    seconds(2.0f);
    EXPECT_NEAR(copy.transform().position().y, physicstest::restHeight({}), 0.005f)
        << "the copy stands on its own wheels";
    EXPECT_NEAR(car.position().y, physicstest::restHeight({}), 0.005f);
    std::vector<engine::WheelCollider*> wheels;
    copy.getComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    // A copied wheel that still pointed at the original's body would hold up and push the wrong
    // car.
    EXPECT_EQ(wheels[0]->attachedRigidbody(), copyBody);
    EXPECT_TRUE(wheels[0]->isGrounded());
    // 3000 N s on a 1500 kg chassis adds about 2 m/s, enough to show movement within five steps.
    copyBody->addForce({0, 0, 3000}, engine::ForceMode::Impulse);
    steps(5);
    EXPECT_GT(copy.transform().position().z, 0.05f);
    EXPECT_NEAR(car.position().z, 0.0f, 1e-4f) << "pushing the copy does not move the original";
}

TEST_F(PhysicsStress, DestroyingCarsAndSwitchingScenesWhileTouchingIsSafe) {
    engine.registerScene(1, {"Other", {[](engine::Scene& s) {
                                 auto& f = s.createObject("floor");
                                 f.transform().setPosition({0, -0.5f, 0});
                                 f.addComponent<engine::BoxCollider>(glm::vec3(50, 1, 50));
                                 auto& crate = s.createObject("crate");
                                 crate.transform().setPosition({0, 2, 0});
                                 crate.addComponent<engine::BoxCollider>();
                                 crate.addComponent<RigidBody>();
                             }}});
    floor();
    TestCar a = physicstest::makeCar(scene(), {0, 0, 0});
    // The chassis are 4.2 m long, which leaves a gap of 0.3 m. The 1 m side offset still overlaps
    // their 1.8 m widths, so the first car at 10 m/s strikes the second almost at once.
    TestCar b = physicstest::makeCar(scene(), {1.0f, 0, 4.5f});  // nose to tail, touching soon
    a.body->setVelocity({0, 0, 10});
    a.root->addComponent<physicstest::Probe>();
    seconds(1.0f);
    // The rear car's wheels lose their body mid-run, then the car itself goes.
    engine.destroy(*b.body);
    // Only the body component is gone at this point. The wheels still exist and must step without
    // it, reporting no attached body.
    steps(2);
    EXPECT_EQ(b.wheels[0]->attachedRigidbody(), nullptr);
    engine.destroy(*b.root);
    steps(2);
    EXPECT_TRUE(engine::physics::raycast(scene(), {0, 5, 0}, {0, -1, 0}, 10.0f));
    // A car kept across scene loads moves to the persistent scene's world with its wheels.
    engine.keepAcrossScenes(*a.root);
    // Loading another scene drops this world with its contacts; the new one works.
    ASSERT_TRUE(engine.loadSceneNow(1));
    seconds(2.0f);
    // Only the crate counts: the new floor has no body, and the kept car must not appear in this
    // scene's world.
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_NEAR(scene().find("crate")->transform().position().y, 0.5f, 0.01f);
    auto* kept = engine.persistentScene().findModule<engine::PhysicsWorld>();
    ASSERT_NE(kept, nullptr);
    // The whole car is one body, since its wheels are colliders attached to the chassis.
    EXPECT_EQ(kept->bodyCount(), 1u);
    EXPECT_EQ(a.wheels[0]->attachedRigidbody(), a.body);
    // Two seconds of free fall cover nearly 20 m, so -5 leaves a wide margin while still proving
    // that the kept world is being stepped.
    EXPECT_LT(a.position().y, -5.0f) << "with no floor in its new scene the kept car falls";
    engine.destroy(*a.root);
    steps(1);
    // The persistent scene outlives the car, so its world can still be asked, and the car's body
    // must have left it.
    EXPECT_EQ(kept->bodyCount(), 0u);
}

}  // namespace
