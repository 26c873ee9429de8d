/*
 * Checks the follower step behind the camera's smoothing: given the follower's and the target's
 * last positions, the target's new one and a stiffness t, it returns the follower's new position.
 * The tests compare it with the closed formula, with itself over split frames, and at the limits
 * where that formula divides by almost nothing. Positions are in the tens of metres, so the
 * tolerances leave room for float rounding.
 */
#include "game/race/camera/SmoothApproach.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

using game::camera::smoothApproach;

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(SmoothApproach, NoStiffnessHoldsTheFollowerAndTinyStiffnessBarelyMovesIt) {
    const glm::vec3 past{1.0f, 8.5f, -7.0f};
    const glm::vec3 pastTarget{0.0f, 8.5f, -8.0f};
    const glm::vec3 target{0.0f, 8.5f, 40.0f};  // the target jumped far in this frame
    // The closed formula divides by t, so zero needs its own answer: exactly the old position, not
    // merely one close to it.
    EXPECT_EQ(smoothApproach(past, pastTarget, target, 0.0f), past);
    for (float t : {1e-30f, 1e-12f, 1e-6f, 1e-4f, 1e-3f}) {
        const glm::vec3 r = smoothApproach(past, pastTarget, target, t);
        ASSERT_TRUE(finite(r)) << t;
        // The jump is 48 along z (from -8 to 40). For small t the follower moves about 23 * t, so
        // 48 * t is a loose bound and 1e-5 absorbs rounding.
        EXPECT_LT(glm::distance(r, past), 48.0f * t + 1e-5f) << "moves at most t times the jump, t = " << t;
    }
}

TEST(SmoothApproach, EqualsTheFollowerStepItIsDerivedFrom) {
    const glm::vec3 past{3.0f, 9.0f, 2.0f};
    const glm::vec3 pastTarget{0.0f, 8.5f, 0.0f};
    const glm::vec3 target{0.0f, 8.5f, 1.5f};
    for (float t : {0.01f, 0.3f, 1.0f, 4.0f}) {
        // The follower trails a moving target by v, and its distance from that trailing point
        // shrinks by exp(-t). For t = 0.3, v.z is 5 and z becomes 1.5 - 5 + 7 * 0.741 = 1.69.
        const glm::vec3 v = (target - pastTarget) / t;
        const glm::vec3 direct = target - v + (past - pastTarget + v) * std::exp(-t);
        const glm::vec3 r = smoothApproach(past, pastTarget, target, t);
        EXPECT_NEAR(glm::distance(r, direct), 0.0f, 1e-4f) << t;
    }
}

TEST(SmoothApproach, KeepsPaceWithATargetAtConstantVelocity) {
    const glm::vec3 step{0.0f, 0.0f, 0.5f};  // the target's motion per frame
    const float t = 0.2f;
    glm::vec3 target{0.0f, 8.5f, 0.0f};
    glm::vec3 follower{2.0f, 10.0f, -20.0f};
    for (int i = 0; i < 200; ++i) {
        // The step needs the target both before and after its motion, so target advances only
        // after the call.
        const glm::vec3 next = smoothApproach(follower, target, target + step, t);
        target += step;
        follower = next;
    }
    // Settled: the follower moves exactly as far as the target each frame, at a fixed offset.
    const glm::vec3 offset = follower - target;
    const glm::vec3 next = smoothApproach(follower, target, target + step, t);
    EXPECT_NEAR(glm::distance(next - (target + step), offset), 0.0f, 1e-4f);
    // 0.5 per frame at t = 0.2 gives a lag of 2.5 behind the target. After 200 frames the starting
    // offset has decayed by exp(-40).
    EXPECT_NEAR(offset.z, -step.z / t, 1e-3f) << "the offset of a first-order follower";
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
}

TEST(SmoothApproach, OneLongFrameEqualsTwoShortOnes) {
    const glm::vec3 pastTarget{0.0f, 8.5f, 10.0f};
    const glm::vec3 velocity{0.0f, 0.0f, 30.0f};  // per unit of t
    const glm::vec3 start{4.0f, 6.0f, -5.0f};
    const float t = 0.3f;
    const glm::vec3 half = smoothApproach(start, pastTarget, pastTarget + velocity * t, t);
    // The second half starts from the first half's result and from where the target then stood (z
    // 19, on its way from 10 to 28).
    const glm::vec3 two = smoothApproach(half, pastTarget + velocity * t, pastTarget + velocity * 2.0f * t, t);
    const glm::vec3 one = smoothApproach(start, pastTarget, pastTarget + velocity * 2.0f * t, 2.0f * t);
    EXPECT_NEAR(glm::distance(one, two), 0.0f, 1e-4f);
}

TEST(SmoothApproach, ClosesOnAStillTargetExponentially) {
    const glm::vec3 target{0.0f, 8.5f, 100.0f};
    const glm::vec3 past{6.0f, 8.5f, 90.0f};
    for (float t : {0.1f, 1.0f, 5.0f}) {
        // Passing the same target twice means zero velocity, which leaves the pure decay: at t = 1
        // the offset (6, 0, -10) shrinks to about (2.2, 0, -3.7).
        const glm::vec3 r = smoothApproach(past, target, target, t);
        EXPECT_NEAR(glm::distance(r - target, (past - target) * std::exp(-t)), 0.0f, 1e-4f) << t;
    }
}

}  // namespace
