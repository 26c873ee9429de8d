// The configurable joint: locked, limited (with springs) and free axes, between two bodies or
// to the world, surviving centre-of-mass moves and the loss of the other body.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"

using engine::ConfigurableJoint;
using engine::JointMotion;
using engine::RigidBody;
using physicstest::PhysicsTest;

namespace {

using PhysicsJoint = PhysicsTest;
using Axis = ConfigurableJoint::Axis;

// One run covers three outcomes for the same 100 kg box: stopped by the limit, balanced on a
// spring inside the limit, and held still.
TEST_F(PhysicsJoint, LockedAxesHoldLimitedOnesStopAndSpringsFindTheirBalance) {
    // Three 100 kg boxes hung from the world, free to move vertically within +-0.1 m only,
    // or not at all.
    struct Case {
        JointMotion motion;
        float spring;
        float expectedDrop;
    };
    // The weight is 981 N and the second stiffness is 981 / 0.05 = 19620 N/m, so that box balances
    // 0.05 m down, well short of the 0.1 m limit. With no spring, only the limit can stop the
    // fall.
    const Case cases[] = {{JointMotion::Limited, 0.0f, 0.1f},                     // down to the limit
                          {JointMotion::Limited, 100.0f * 9.81f / 0.05f, 0.05f},  // balances at 5 cm
                          {JointMotion::Locked, 0.0f, 0.0f}};
    float x = 0.0f;
    std::vector<std::pair<engine::SceneObject*, float>> hung;
    for (const Case& c : cases) {
        // x grows before each use, giving 3, 6 and 9, so the 1 m boxes hang clear of each other.
        auto& o = box("hung", {x += 3.0f, 5, 0}, glm::vec3(1.0f), 100.0f);
        o.getComponent<RigidBody>()->setSleepThreshold(0.0f);
        auto& j = o.addComponent<ConfigurableJoint>();
        j.setMotion(Axis::Y, c.motion);
        j.setLimits(Axis::Y, -0.1f, 0.1f);
        // 2 * sqrt(k * m) is critical damping, about 2801 for the sprung box, so it settles
        // without bouncing inside the four seconds. The floor of 1 keeps the root above zero where
        // the spring is 0.
        j.setSpring(Axis::Y, {c.spring, 2.0f * std::sqrt(std::max(c.spring, 1.0f) * 100.0f)});
        hung.emplace_back(&o, c.expectedDrop);
    }
    seconds(4.0f);
    for (auto [o, drop] : hung) {
        EXPECT_NEAR(o->transform().position().y, 5.0f - drop, 0.01f) << "spring case dropping " << drop;
        // Rounding gives back the starting x because the boxes were placed at whole metres.
        EXPECT_NEAR(o->transform().position().x, std::round(o->transform().position().x), 1e-3f) << "x is locked";
        EXPECT_NEAR(engine::math::angle(o->transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.1f);
    }
    const auto* j = hung[1].first->getComponent<ConfigurableJoint>();
    EXPECT_TRUE(j->active());
    // The magnitude is compared, so the check does not depend on which way the joint counts as
    // positive.
    EXPECT_NEAR(std::abs(j->linearOffset().y), 0.05f, 0.01f);
}

TEST_F(PhysicsJoint, AFreeAxisTurnsAndTheOthersDoNot) {
    auto& o = box("wheel", {0, 3, 0}, glm::vec3(1, 1, 1), 10.0f);
    auto* b = o.getComponent<RigidBody>();
    // Any drag would slow the free spin, and the 2 rad/s check below would then fail for a reason
    // other than the joint.
    b->setAngularDrag(0.0f);
    auto& j = o.addComponent<ConfigurableJoint>();
    j.setMotion(Axis::AngularY, JointMotion::Free);
    steps(1);
    // The joint must cancel the 3 rad/s about x and leave the 2 rad/s about y alone.
    b->setAngularVelocity({3, 2, 0});
    seconds(2.0f);  // several whole turns about the free axis
    EXPECT_NEAR(b->angularVelocity().y, 2.0f, 0.05f);
    EXPECT_NEAR(b->angularVelocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 0.01f);
    EXPECT_NEAR(glm::dot(o.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f) << "still upright";
}

TEST_F(PhysicsJoint, AShellOnSpringsFollowsItsFrameAndLetsGoWhenTheFrameIsGone) {
    floor();
    auto& frame = box("frame", {0, 0.5f, 0}, glm::vec3(2, 0.5f, 4), 1000.0f);
    // The frame's top starts at 0.75 and the shell's underside at 0.9, so even at the 0.05 m limit
    // the boxes do not touch and only the joint carries the shell.
    auto& shell = box("shell", {0, 1.3f, 0}, glm::vec3(1.8f, 0.8f, 3.8f), 200.0f);
    auto& j = shell.addComponent<ConfigurableJoint>();
    j.setConnectedBody(frame.getComponent<RigidBody>());
    j.setMotion(Axis::Y, JointMotion::Limited);
    j.setLimits(Axis::Y, -0.05f, 0.05f);
    j.setSpring(Axis::Y, {200000.0f, 8000.0f});
    j.setMotion(Axis::AngularZ, JointMotion::Limited);
    j.setLimits(Axis::AngularZ, -3.0f, 3.0f);
    j.setSpring(Axis::AngularZ, {100000.0f, 5000.0f});
    seconds(1.0f);
    const float gap = shell.transform().position().y - frame.transform().position().y;
    // The sag is 1962 N / 200000 N/m = 0.0098 m, for a gap of about 0.79 m.
    EXPECT_NEAR(gap, 0.8f - 200.0f * 9.81f / 200000.0f, 0.01f) << "the shell sits on its spring";
    frame.getComponent<RigidBody>()->setVelocity({0, 0, 5});
    shell.getComponent<RigidBody>()->setVelocity({0, 0, 5});
    seconds(1.0f);
    EXPECT_NEAR(shell.transform().position().z, frame.transform().position().z, 0.02f) << "the shell rides along";

    // Moving the frame's centre of mass does not move the joint's anchor on the frame.
    frame.getComponent<RigidBody>()->setCenterOfMass({0, -0.2f, 0.5f});
    steps(20);
    // An anchor that moved with the centre of mass would shift the shell by 0.5 m along z, far
    // outside this tolerance.
    EXPECT_NEAR(shell.transform().position().z, frame.transform().position().z, 0.02f);

    engine.destroy(frame);
    steps(2);
    EXPECT_FALSE(j.active()) << "a joint whose other body is gone does nothing";
    seconds(1.0f);
    // The shell's half height is 0.4, so lying on the floor puts it at about 0.4, down from
    // roughly 1.04 on its springs.
    EXPECT_LT(shell.transform().position().y, 0.5f) << "the shell drops to the floor";
}

TEST_F(PhysicsJoint, BadSettingsAreRefusedWithOneLineEach) {
    auto& o = box("b", {0, 0, 0});
    auto& j = o.addComponent<ConfigurableJoint>();
    engine::LogCapture log;
    EXPECT_FALSE(j.setLimits(Axis::X, 1.0f, -1.0f));
    EXPECT_FALSE(j.setLimits(Axis::AngularY, -100.0f, 10.0f));
    EXPECT_FALSE(j.setSpring(Axis::Z, {-1.0f, 0.0f}));
    // Both vectors point along x, so they cannot define a frame of three directions.
    EXPECT_FALSE(j.setAxes({1, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(j.setAnchor({0, std::nanf(""), 0}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 5);
}

}  // namespace
