/*
 * Checks boxesTouch in two ways: against cases worked out by hand, then against Bullet's box-box
 * detector on random boxes. Both tests pose their boxes through placed. The random test asks
 * bulletFindsContact for a second opinion, which gathers the detector's reports in an AnyContact
 * and reduces them to one yes or no. Near-touching pairs are dropped before the comparison,
 * because rounding alone could make the two algorithms differ there.
 */
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/TriggerBoxes.h"

using engine::physics::boxesTouch;

namespace {

// Bullet's own box-box test: whether it finds any contact between the two boxes.
struct AnyContact : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    // Bullet reports penetration as a negative depth, so a contact at exactly zero or with a gap
    // does not count. The "or" keeps an earlier hit when a later point is shallower.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { found = found || depth < 0.0f; }
};

bool bulletFindsContact(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
    btBoxShape boxA(halfA), boxB(halfB);
    btBoxBoxDetector detector(&boxA, &boxB);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a;
    input.m_transformB = b;
    AnyContact result;
    detector.getClosestPoints(input, result, nullptr);
    return result.found;
}

btTransform placed(float yawDegrees, float pitchDegrees, const btVector3& at) {
    btQuaternion q;
    // setEulerZYX takes its angles in the order Z, Y, X, so yaw turns about the vertical Y axis
    // and pitch about X.
    q.setEulerZYX(0.0f, yawDegrees * SIMD_RADS_PER_DEG, pitchDegrees * SIMD_RADS_PER_DEG);
    return btTransform(q, at);
}

}  // namespace

TEST(TriggerBoxes, TouchingAndGapOnPaperCases) {
    const btVector3 unit(1, 1, 1);
    struct Case {
        const char* what;
        btTransform b;
        float slack;
        bool touches;
        float gap;  // expected when touching
    };
    // With unturned unit boxes the gap is the centre distance minus both half sizes: 1.5 - 2 =
    // -0.5, and 2.005 - 2 = 0.005, which still touches under a slack of 0.01. The turned box
    // reaches about 1.414, so at 2.3 the gap is about -0.114, and at 2.5 it is about +0.086.
    const Case cases[] = {
        {"same place", placed(0, 0, {0, 0, 0}), 0.0f, true, -2.0f},
        {"overlapping by 0.5 along x", placed(0, 0, {1.5f, 0, 0}), 0.0f, true, -0.5f},
        {"0.5 apart along z", placed(0, 0, {0, 0, 2.5f}), 0.0f, false, 0.0f},
        {"5 mm apart, within the slack", placed(0, 0, {2.005f, 0, 0}), 0.01f, true, 0.005f},
        {"2 cm apart, beyond the slack", placed(0, 0, {2.02f, 0, 0}), 0.01f, false, 0.0f},
        // Turned 45 degrees, a corner reaches sqrt(2) from the centre.
        {"turned corner reaching in", placed(45, 0, {2.3f, 0, 0}), 0.0f, true, (2.3f - std::sqrt(2.0f)) - 1.0f},
        {"turned corner short of it", placed(45, 0, {2.5f, 0, 0}), 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        btVector3 normal;
        float gap = 0.0f;
        EXPECT_EQ(boxesTouch(placed(0, 0, {0, 0, 0}), unit, c.b, unit, c.slack, normal, gap), c.touches);
        if (!c.touches) continue;
        EXPECT_NEAR(gap, c.gap, 1e-4f);
        EXPECT_NEAR(normal.length(), 1.0f, 1e-5f);
    }
}

// Across random sizes, turns and places, the overlap test agrees with Bullet's box-box
// contacts wherever the boxes are not within a hair of touching.
TEST(TriggerBoxes, AgreesWithBulletsBoxBoxTestAwayFromTheBoundary) {
    engine::Random random(11);
    int touching = 0, apart = 0;
    for (int n = 0; n < 4000; ++n) {
        const btVector3 halfA(random.range(0.2f, 3.0f), random.range(0.2f, 3.0f), random.range(0.2f, 3.0f));
        const btVector3 halfB(random.range(0.2f, 3.0f), random.range(0.2f, 3.0f), random.range(0.2f, 3.0f));
        const btTransform a = placed(random.range(-180.0f, 180.0f), random.range(-90.0f, 90.0f), {0, 0, 0});
        const btTransform b = placed(random.range(-180.0f, 180.0f), random.range(-90.0f, 90.0f),
                                     {random.range(-5.0f, 5.0f), random.range(-5.0f, 5.0f), random.range(-5.0f, 5.0f)});
        btVector3 normal;
        float gap = 0.0f;
        const bool ours = boxesTouch(a, halfA, b, halfB, 0.0f, normal, gap);
        if (ours && gap > -1e-3f) continue;  // grazing: either answer is fair
        btVector3 looseNormal;
        float looseGap = 0.0f;
        // A miss that turns into a hit with a slack of 1e-3 is grazing from the other side, so it
        // is skipped too.
        if (!ours && boxesTouch(a, halfA, b, halfB, 1e-3f, looseNormal, looseGap)) continue;
        EXPECT_EQ(ours, bulletFindsContact(a, halfA, b, halfB)) << "case " << n;
        (ours ? touching : apart)++;
    }
    // Both answers were tried often.
    EXPECT_GT(touching, 500);
    // Skipped pairs raise neither counter, so these floors also catch a run that compared too few
    // pairs.
    EXPECT_GT(apart, 500);
}
