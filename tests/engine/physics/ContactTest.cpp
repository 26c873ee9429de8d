// Contact and trigger callbacks: once per start and end, every step in between, the impact's
// relative velocity, both sides and compound children, and safe ends when a side goes away.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

using engine::RigidBody;
using physicstest::PhysicsTest;
using physicstest::Probe;

namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, EnterOnceWithImpactSpeedStayEveryStepExitOnce) {
    auto& f = floor();
    auto& floorProbe = f.addComponent<Probe>();
    auto& b = ball("ball", {0, 0.5f + 1.25f, 0});
    auto& probe = b.addComponent<Probe>();
    seconds(1.5f);
    ASSERT_EQ(probe.count("enter"), 1);
    EXPECT_EQ(probe.count("exit"), 0);
    // Dropped 1.25 m: it meets the floor at about sqrt(2 g h) = 4.95 m/s. The floor is static,
    // so the relative velocity (other minus this) points up.
    const auto* enter = probe.first("enter");
    EXPECT_NEAR(enter->relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.25f), 0.25f);
    EXPECT_EQ(enter->other, "floor");
    EXPECT_GE(enter->contacts, 1u);
    EXPECT_NEAR(enter->normal.y, 1.0f, 1e-3f) << "normal points from the floor towards the ball";
    // The floor hears the same contact from its side.
    ASSERT_EQ(floorProbe.count("enter"), 1);
    EXPECT_NEAR(floorProbe.first("enter")->relativeVelocity.y, -enter->relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(floorProbe.first("enter")->normal.y, -1.0f, 1e-3f);

    // While resting: one stay per physics step.
    probe.events.clear();
    b.getComponent<RigidBody>()->setSleepThreshold(0.0f);
    steps(10);
    EXPECT_EQ(probe.count("stay"), 10);
    EXPECT_EQ(probe.count("enter"), 0);

    // Lifted away: exactly one exit.
    probe.events.clear();
    b.transform().setPosition({0, 5, 0});
    steps(3);
    EXPECT_EQ(probe.count("exit"), 1);
    EXPECT_EQ(probe.count("stay"), 0);
    EXPECT_EQ(floorProbe.count("exit"), 1);
}

TEST_F(PhysicsContacts, TwoBodiesReportTheirClosingSpeed) {
    auto& a = ball("a", {-3, 0, 0});
    auto& b = ball("b", {3, 0, 0});
    for (auto* o : {&a, &b}) o->getComponent<RigidBody>()->setUseGravity(false);
    a.getComponent<RigidBody>()->setVelocity({10, 0, 0});
    b.getComponent<RigidBody>()->setVelocity({-5, 0, 0});
    auto& pa = a.addComponent<Probe>();
    auto& pb = b.addComponent<Probe>();
    seconds(1.0f);
    ASSERT_EQ(pa.count("enter"), 1);
    ASSERT_EQ(pb.count("enter"), 1);
    EXPECT_NEAR(pa.first("enter")->relativeVelocity.x, -15.0f, 1e-3f);
    EXPECT_NEAR(pb.first("enter")->relativeVelocity.x, 15.0f, 1e-3f);
    EXPECT_EQ(pa.first("enter")->other, "b");
}

TEST_F(PhysicsContacts, CompoundChildrenReportToTheirObjectAndToTheBody) {
    floor();
    auto& car = scene().createObject("car");
    car.transform().setPosition({0, 3, 0});
    car.addComponent<RigidBody>();
    auto& bodyProbe = car.addComponent<Probe>();
    auto& left = scene().createObject("left", &car);
    left.transform().setLocalPosition({-1, 0, 0});
    left.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    auto& leftProbe = left.addComponent<Probe>();
    auto& right = scene().createObject("right", &car);
    right.transform().setLocalPosition({1, 0, 0});
    auto& rightBox = right.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    seconds(2.0f);
    EXPECT_EQ(rightBox.attachedRigidbody(), car.getComponent<RigidBody>());
    EXPECT_EQ(car.getComponent<RigidBody>()->attachedColliders().size(), 2u);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.01f) << "both children rest on the floor";
    // One pair per touching child: the body's object hears both, each child's object its own.
    EXPECT_EQ(bodyProbe.count("enter"), 2);
    EXPECT_EQ(leftProbe.count("enter"), 1);
}

TEST_F(PhysicsContacts, TriggersReportOverlapsAndPushNothing) {
    auto& zone = scene().createObject("zone");
    zone.transform().setPosition({0, 0, 10});
    auto& zoneBox = zone.addComponent<engine::BoxCollider>(glm::vec3(4, 4, 2));
    zoneBox.setTrigger(true);
    auto& zoneProbe = zone.addComponent<Probe>();
    auto& b = ball("ball", {0, 0, 0});
    auto* body = b.getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 10});
    auto& probe = b.addComponent<Probe>();
    seconds(2.0f);
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-4f) << "a trigger does not slow anything";
    EXPECT_EQ(probe.count("trigger-enter"), 1);
    EXPECT_EQ(probe.count("trigger-exit"), 1);
    EXPECT_EQ(zoneProbe.count("trigger-enter"), 1);
    EXPECT_EQ(zoneProbe.count("trigger-exit"), 1);
    EXPECT_EQ(zoneProbe.first("trigger-enter")->other, "ball");
    // The ball (diameter 1) spends (2 + 1) / 10 s = 15 steps overlapping the 2 m deep zone.
    EXPECT_NEAR(probe.count("trigger-stay"), 14, 2);
    EXPECT_EQ(probe.count("enter"), 0) << "no contact callbacks for triggers";
}

TEST_F(PhysicsContacts, ATriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    auto& car = box("car", {0, 0, 0}, glm::vec3(2, 1, 4));
    auto* body = car.getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 20});
    auto& look = scene().createObject("lookahead", &car);
    look.transform().setLocalPosition({0, 0, 6});
    look.addComponent<engine::BoxCollider>(glm::vec3(2, 1, 8)).setTrigger(true);
    auto& lookProbe = look.addComponent<Probe>();
    auto& carProbe = car.addComponent<Probe>();
    auto& obstacle = scene().createObject("obstacle");
    obstacle.transform().setPosition({0, 0, 20});
    obstacle.addComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // After 12 m the look-ahead (reaching 10 m ahead of the car) overlaps the obstacle 20 m
    // away, while the car itself (2 m ahead) is still short of it.
    steps(30);
    ASSERT_EQ(lookProbe.count("trigger-enter"), 1);
    EXPECT_EQ(lookProbe.first("trigger-enter")->other, "obstacle");
    EXPECT_EQ(carProbe.count("enter"), 0);
    EXPECT_EQ(carProbe.count("trigger-enter"), 1) << "the body's object hears its child trigger";
    EXPECT_EQ(look.getComponent<engine::BoxCollider>()->attachedRigidbody(), body);
}

TEST_F(PhysicsContacts, DestroyingOrDisablingASideMidContactEndsItSafely) {
    floor();
    auto& a = box("a", {-3, 0.5f, 0});
    auto& b = box("b", {3, 0.5f, 0});
    auto& pa = a.addComponent<Probe>();
    auto& floorProbe = scene().find("floor")->addComponent<Probe>();
    for (auto* o : {&a, &b}) o->getComponent<RigidBody>()->setSleepThreshold(0.0f);
    steps(10);
    ASSERT_EQ(floorProbe.count("enter"), 2);

    // Disabling a's collider ends its contact (a then falls through the floor).
    a.getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(pa.count("exit"), 1);
    // Destroying b mid-contact: the floor gets its exit, with the gone side's fields empty.
    engine.destroy(b);
    steps(2);
    EXPECT_EQ(floorProbe.count("exit"), 2);
    bool sawEmpty = false;
    for (const auto& e : floorProbe.events) sawEmpty |= e.what == "exit" && e.other.empty();
    EXPECT_TRUE(sawEmpty) << "the destroyed side's fields are null in its exit";
    // A callback that destroys the other side while the step reports it.
    struct Destroyer : engine::ComponentT<Destroyer> {
        void onCollisionEnter(const engine::Collision& c) override {
            if (c.object && c.object->name() == "victim") engine().destroy(*c.object);
        }
    };
    scene().find("floor")->addComponent<Destroyer>();
    auto& victim = box("victim", {0, 0.6f, 5});
    victim.addComponent<Probe>();
    steps(10);
    EXPECT_EQ(scene().find("victim"), nullptr);
    EXPECT_GE(floorProbe.count("exit"), 3);
}

TEST_F(PhysicsContacts, MaterialsAverageFrictionAndBounciness) {
    // A ball with bounciness 1 on a floor with bounciness 0 bounces back with e = 0.5.
    auto& f = floor();
    f.getComponent<engine::BoxCollider>()->setMaterial({"tarmac", 0.6f, 0.0f});
    auto& b = ball("ball", {0, 0.5f + 2.0f, 0});
    b.getComponent<engine::SphereCollider>()->setMaterial({"rubber", 0.6f, 1.0f});
    float peak = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        const float vy = b.getComponent<RigidBody>()->velocity().y;
        if (vy > 0.0f) bounced = true;
        if (bounced) peak = std::max(peak, b.transform().position().y - 0.5f);
    }
    EXPECT_NEAR(peak, 2.0f * 0.25f, 0.12f) << "rebound height = e^2 h";

    // A box sliding at 10 m/s on friction 0.2 against 0.6 stops at mu = 0.4: v^2 / (2 mu g).
    engine::Engine e2;
    e2.registerScene(0, {"s", {}});
    e2.loadSceneNow(0);
    auto& f2 = e2.scene().createObject("floor");
    f2.transform().setPosition({0, -0.5f, 0});
    f2.addComponent<engine::BoxCollider>(glm::vec3(200, 1, 200)).setMaterial({"ice", 0.2f, 0.0f});
    auto& slider = e2.scene().createObject("slider");
    slider.transform().setPosition({0, 0.5f, 0});
    slider.addComponent<engine::BoxCollider>(glm::vec3(1.0f)).setMaterial({"steel", 0.6f, 0.0f});
    slider.addComponent<RigidBody>().setVelocity({0, 0, 10});
    e2.runFrames(300, 0.02f);
    EXPECT_NEAR(slider.transform().position().z, 100.0f / (2.0f * 0.4f * 9.81f), 0.5f);
}

}  // namespace
