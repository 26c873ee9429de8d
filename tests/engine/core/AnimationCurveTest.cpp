#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

// Largest jump between neighbouring samples over [from, to]; a continuous curve with bounded slope
// gives about slope * step.
float largestJump(const AnimationCurve& curve, float from, float to, int samples) {
    float worst = 0.0f;
    float previous = curve.evaluate(from);
    for (int i = 1; i <= samples; ++i) {
        const float v = curve.evaluate(from + (to - from) * static_cast<float>(i) / static_cast<float>(samples));
        worst = std::max(worst, std::abs(v - previous));
        previous = v;
    }
    return worst;
}

}  // namespace

// The vehicle builds its torque curve exactly like this.
TEST(AnimationCurve, TorqueCurveBuiltFromAFlatFirstKeyAndAddedKeys) {
    const float m = 242.0f;
    AnimationCurve torque({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_EQ(torque.moveKey(0, Keyframe{0.0f, 2.0f, 0.0f, 0.0f}), 0);
    EXPECT_EQ(torque.addKey(m / 5.0f, 2.5f), 1);
    EXPECT_EQ(torque.addKey(m, 0.0f), 2);
    ASSERT_EQ(torque.length(), 3);

    EXPECT_EQ(torque.evaluate(0.0f), 2.0f);
    EXPECT_EQ(torque.evaluate(m / 5.0f), 2.5f);
    EXPECT_EQ(torque.evaluate(m), 0.0f);
    EXPECT_EQ(torque.evaluate(2.0f * m), 0.0f);
    EXPECT_EQ(torque.evaluate(-10.0f), 2.0f);

    // The replaced first key stays flat; the added keys are smoothed through their neighbours.
    EXPECT_EQ(torque[0].inTangent, 0.0f);
    EXPECT_EQ(torque[0].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(torque[1].outTangent, (0.0f - 2.0f) / m);
    EXPECT_FLOAT_EQ(torque[1].inTangent, torque[1].outTangent);
    EXPECT_FLOAT_EQ(torque[2].inTangent, (0.0f - 2.5f) / (m - m / 5.0f));

    // Smooth: the steepest slope is under 0.05 per unit, so 0.01-unit samples move < 0.001.
    EXPECT_LT(largestJump(torque, -5.0f, m + 5.0f, 24700), 1e-3f);
    // Zero slope at the start: the curve leaves 2.0 gently.
    EXPECT_NEAR(torque.evaluate(0.5f), 2.0f, 1e-3f);
}

TEST(AnimationCurve, HoldsEndsAndPassesThroughEveryKey) {
    AnimationCurve curve({Keyframe{1.0f, 3.0f, 5.0f, -2.0f}, Keyframe{2.0f, -1.0f, 4.0f, 4.0f},
                          Keyframe{4.0f, 7.0f, 10.0f, 0.0f}});
    for (const Keyframe& key : curve.keys()) EXPECT_EQ(curve.evaluate(key.time), key.value) << key.time;
    EXPECT_EQ(curve.evaluate(0.0f), 3.0f);
    EXPECT_EQ(curve.evaluate(-1e30f), 3.0f);
    EXPECT_EQ(curve.evaluate(4.5f), 7.0f);
    EXPECT_EQ(curve.evaluate(1e30f), 7.0f);

    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
    AnimationCurve single;
    EXPECT_EQ(single.addKey(2.0f, 6.0f), 0);
    EXPECT_EQ(single[0].outTangent, 0.0f);  // a lone key is flat
    for (float t : {-5.0f, 2.0f, 9.0f}) EXPECT_EQ(single.evaluate(t), 6.0f);
}

TEST(AnimationCurve, SegmentsUseLeftOutTangentAndRightInTangent) {
    // Leaving 0 with slope 1 and arriving at 1 with slope 1 is the straight line, whatever the
    // unused tangents say.
    const AnimationCurve curve({Keyframe{0.0f, 0.0f, 50.0f, 1.0f}, Keyframe{1.0f, 1.0f, 1.0f, -50.0f}});
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(curve.evaluate(t), t, 1e-6f);

    const AnimationCurve line = AnimationCurve::linear(2.0f, 10.0f, 6.0f, 30.0f);
    EXPECT_NEAR(line.evaluate(3.0f), 15.0f, 1e-5f);
    EXPECT_NEAR(line.evaluate(5.5f), 27.5f, 1e-5f);
    const AnimationCurve flat = AnimationCurve::constant(0.0f, 3.0f, 4.0f);
    EXPECT_EQ(flat.evaluate(1.7f), 4.0f);
    EXPECT_EQ(flat.size(), 2u);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicateTimes) {
    AnimationCurve curve;
    EXPECT_EQ(curve.addKey(5.0f, 1.0f), 0);
    EXPECT_EQ(curve.addKey(1.0f, 2.0f), 0);
    EXPECT_EQ(curve.addKey(3.0f, 3.0f), 1);
    EXPECT_EQ(curve.addKey(9.0f, 4.0f), 3);
    EXPECT_EQ(curve.addKey(3.0f, 99.0f), -1);
    EXPECT_EQ(curve.addKey(std::nanf(""), 1.0f), -1);
    ASSERT_EQ(curve.size(), 4u);
    const float times[] = {1.0f, 3.0f, 5.0f, 9.0f};
    for (std::size_t i = 0; i < curve.size(); ++i) EXPECT_EQ(curve[i].time, times[i]);
    EXPECT_EQ(curve[1].value, 3.0f);  // the refused key changed nothing

    // Every key was added, so each is smoothed through its current neighbours.
    EXPECT_FLOAT_EQ(curve[1].inTangent, (1.0f - 2.0f) / (5.0f - 1.0f));
    EXPECT_FLOAT_EQ(curve[2].outTangent, (4.0f - 3.0f) / (9.0f - 3.0f));
    EXPECT_FLOAT_EQ(curve[0].outTangent, (3.0f - 2.0f) / (3.0f - 1.0f));
}

TEST(AnimationCurve, AddKeyResmoothsOnlyAutomaticNeighbours) {
    AnimationCurve curve({Keyframe{0.0f, 0.0f, 7.0f, 7.0f}, Keyframe{10.0f, 0.0f, -7.0f, -7.0f}});
    ASSERT_EQ(curve.addKey(5.0f, 10.0f), 1);
    EXPECT_EQ(curve[0].outTangent, 7.0f);  // given tangents are kept
    EXPECT_EQ(curve[2].inTangent, -7.0f);
    EXPECT_EQ(curve[1].outTangent, 0.0f);  // (0 - 0) / (10 - 0)

    ASSERT_EQ(curve.addKey(7.5f, 5.0f), 2);
    EXPECT_FLOAT_EQ(curve[1].outTangent, (5.0f - 0.0f) / (7.5f - 0.0f));  // automatic: updated
    EXPECT_EQ(curve[3].inTangent, -7.0f);
    EXPECT_EQ(curve[0].outTangent, 7.0f);  // not a neighbour of the new key
}

TEST(AnimationCurve, MoveKeyReordersAndKeepsGivenTangents) {
    AnimationCurve curve;
    curve.addKey(0.0f, 0.0f);
    curve.addKey(1.0f, 1.0f);
    curve.addKey(2.0f, 0.0f);
    EXPECT_EQ(curve.moveKey(0, Keyframe{1.5f, 4.0f, 3.0f, -3.0f}), 1);
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve[1], (Keyframe{1.5f, 4.0f, 3.0f, -3.0f}));
    EXPECT_EQ(curve[2].time, 2.0f);

    // Onto another key's time: the key keeps its own time instead of duplicating one.
    EXPECT_EQ(curve.moveKey(1, Keyframe{2.0f, 8.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(curve[1].time, 1.5f);
    EXPECT_EQ(curve[1].value, 8.0f);

    EXPECT_EQ(curve.moveKey(3, Keyframe{}), -1);
    EXPECT_EQ(curve.moveKey(-1, Keyframe{}), -1);
    EXPECT_EQ(curve.size(), 3u);

    // A moved key is no longer automatic: adding next to it leaves its tangents alone.
    curve.addKey(1.75f, 0.0f);
    EXPECT_EQ(curve[1].outTangent, 0.0f);
}

TEST(AnimationCurve, ConstructorSortsAndDropsDuplicateTimes) {
    const AnimationCurve curve({Keyframe{3.0f, 30.0f, 0.0f, 0.0f}, Keyframe{1.0f, 10.0f, 0.0f, 0.0f},
                                Keyframe{3.0f, 99.0f, 0.0f, 0.0f}, Keyframe{std::nanf(""), 5.0f, 0.0f, 0.0f}});
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0].time, 1.0f);
    EXPECT_EQ(curve[1].value, 30.0f);
}
