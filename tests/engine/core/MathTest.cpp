/*
 * Checks the math helpers for scalars, vectors and rotations against tables of worked cases and
 * simulated runs. Vectors are mostly compared through one tolerance helper; rotations are compared
 * by the angle between them, so that a negated quaternion counts as equal. Exact equality is kept
 * for results that must land precisely on a target or fallback. Angles are in degrees, and a
 * positive yaw turns forward towards right. Many cases aim at inputs where a plain formula breaks
 * down: zero vectors, opposite directions, long time steps and looking straight up or down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace m = engine::math;

namespace {

::testing::AssertionResult vecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    // The tolerance applies per axis, not to the distance. A NaN in any component compares false
    // and so reports a failure.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scalars

TEST(MathScalar, ApproximatelyUsesRelativeToleranceAndAFloorOfEightDenormals) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool expected;
    };
    // The pairs bracket the relative tolerance: at 1e6 a difference of 0.5 passes and 2 does not.
    // Near zero the relative part vanishes, so only the fixed floor lets 0 match 7 denormals.
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {0.0f, -0.0f, true},
        {0.0f, tiny, true},
        {0.0f, 7.0f * tiny, true},
        {0.0f, 8.0f * tiny, false},  // the floor is strict
        {tiny, -tiny, true},
        {0.0f, std::numeric_limits<float>::min(), false},  // smallest normal float is far from 0 here
        {1e-30f, 1.1e-30f, false},
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.00001f, false},
        {-1.0f, -1.0000001f, true},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false},
        {1.0f, -1.0f, false},
        {std::nanf(""), std::nanf(""), false},
    };
    // Checked in both orders, since a tolerance scaled by just one argument could give different
    // answers.
    for (const Case& c : cases) {
        EXPECT_EQ(m::approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(m::approximately(c.b, c.a), c.expected) << "symmetry: " << c.b << " vs " << c.a;
    }
}

TEST(MathScalar, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float a, b, expected;
    };
    // Differences wrap into half a turn either way: 0 to 270 becomes -90, and 1000 to 10 is -990,
    // which plus three turns is 90. An exact half turn comes out as +180 whichever way it is
    // written.
    const Case cases[] = {
        {0, 90, 90},     {0, 270, -90},    {350, 10, 20},  {10, 350, -20},  {0, 180, 180},
        {180, 0, 180},   {0, -180, 180},   {0, 540, 180},  {720, 0, 0},     {-190, 170, 0},
        {45, -45, -90},  {-170, 170, -20}, {1000, 10, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(m::deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    EXPECT_NEAR(m::lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);  // through 0, not through 180
    EXPECT_NEAR(m::moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The remaining turn is 20, less than the step of 30, so the target comes back as given: 10,
    // not 370.
    EXPECT_EQ(m::moveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(MathScalar, InterpolationClampsAndHandlesDegenerateRanges) {
    EXPECT_EQ(m::lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(m::lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(m::lerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(m::inverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 instead of dividing zero by zero.
    EXPECT_EQ(m::inverseLerp(3, 3, 3), 0.0f);
    // Descending ranges work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(m::inverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_EQ(m::moveTowards(1, 1.5f, 1), 1.5f);
    // The step is a distance, not a signed amount: from 1 towards -5 by 1 gives 0.
    EXPECT_EQ(m::moveTowards(1, -5, 1), 0.0f);
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(m::sign(0.0f), 1.0f);
    EXPECT_EQ(m::sign(-0.5f), -1.0f);
    EXPECT_NEAR(m::repeat(-1, 360), 359.0f, 1e-4f);
    // With length 2 the value climbs to 2 and falls back, so 3 gives 1. The pattern repeats after
    // 4, which makes 5 give 1 as well.
    EXPECT_NEAR(m::pingPong(3, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(m::pingPong(5, 2), 1.0f, 1e-6f);
    EXPECT_EQ(m::smoothStep(10, 20, 0), 10.0f);
    EXPECT_EQ(m::smoothStep(10, 20, 0.5f), 15.0f);
    EXPECT_EQ(m::smoothStep(10, 20, 7), 20.0f);
}

TEST(MathScalar, SmoothDampNeverOvershootsAndSettlesForAnyStep) {
    // The steps run from far below the smoothing time of 0.3 to thousands of times above it, where
    // a simple integration would blow up.
    const float steps[] = {1.0f / 240.0f, 1.0f / 60.0f, 0.1f, 0.5f, 3.0f, 1000.0f};
    for (float dt : steps) {
        for (float target : {10.0f, -10.0f}) {
            float value = 0.0f;
            float velocity = 0.0f;
            // Stops early on an exact hit. The cap still gives the smallest step 20000 / 240,
            // about 83 simulated seconds, to settle.
            for (int i = 0; i < 20000 && value != target; ++i) {
                value = m::smoothDamp(value, target, velocity, 0.3f, std::numeric_limits<float>::infinity(), dt);
                ASSERT_TRUE(std::isfinite(value) && std::isfinite(velocity)) << "dt " << dt;
                // Multiplying by the target's sign lets one test serve both directions: on the way
                // to -10, a value of -4 becomes 4, which must not exceed 10.
                ASSERT_LE(value * m::sign(target), std::abs(target)) << "overshoot with dt " << dt;
            }
            EXPECT_NEAR(value, target, 1e-3f) << "dt " << dt;
        }
    }
    // Approaching with velocity already pointing at the target, a long frame still stops on it.
    float velocity = 500.0f;
    EXPECT_EQ(m::smoothDamp(9.0f, 10.0f, velocity, 0.3f, 1e9f, 0.5f), 10.0f);
    // The velocity must be cleared on arrival, or the leftover 500 would carry into the next call.
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathScalar, SmoothDampRespectsMaxSpeedAndZeroTime) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {
        const float before = value;
        value = m::smoothDamp(value, 1000.0f, velocity, 0.5f, 20.0f, dt);
        // At 20 units per second a frame may cover a third of a unit; the factor leaves 0.1% for
        // rounding.
        ASSERT_LE(value - before, 20.0f * dt * 1.001f) << "step " << i;
    }
    // 120 frames are 2 s, so full speed throughout would reach 40. The bound of 25 leaves room for
    // the build-up.
    EXPECT_GT(value, 25.0f);  // it does get up to speed

    velocity = 3.0f;
    // With no time passed, neither the value nor the velocity may change, which also rules out
    // dividing by the time step.
    EXPECT_EQ(m::smoothDamp(1.0f, 5.0f, velocity, 0.3f, 10.0f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathVector, SmoothDampOfPointsStopsOnTheTarget) {
    glm::vec3 p(0.0f);
    glm::vec3 velocity(0.0f);
    const glm::vec3 target(3.0f, -4.0f, 12.0f);
    for (int i = 0; i < 600; ++i) {
        p = m::smoothDamp(p, target, velocity, 0.2f, std::numeric_limits<float>::infinity(), 0.25f);
        // The path starts at the origin, so the target is also the direction of travel. The
        // product starts at -169 and turns positive only once the point has passed the plane
        // through the target.
        ASSERT_LE(glm::dot(p - target, target), 1e-3f) << "overshoot at step " << i;
    }
    EXPECT_TRUE(vecNear(p, target, 1e-4f));

    glm::vec3 fast(500.0f, 0.0f, 0.0f);
    EXPECT_EQ(m::smoothDamp(glm::vec3(9, 1, 0), glm::vec3(10, 1, 0), fast, 0.3f, 1e9f, 0.5f), glm::vec3(10, 1, 0));
    EXPECT_EQ(fast, glm::vec3(0.0f));
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(MathVector, SlerpTurnsDirectionAndLerpsLength) {
    struct Case {
        const char* name;
        glm::vec3 a, b;
        float t;
        glm::vec3 expected;
    };
    // Component of a unit vector at 45 degrees, the direction halfway through a quarter turn.
    const float h = std::sqrt(0.5f);
    // Direction and length are blended separately: a quarter turn from length 1 to 2 has length
    // 1.5 halfway. A zero vector has no direction, so the other one's is used. Opposite vectors
    // leave the turning plane open, and the last two cases fix the choice: through right for
    // forward to back, through forward for up to down.
    const Case cases[] = {
        {"quarter turn", m::kForward, m::kRight * 2.0f, 0.5f, glm::vec3(h, 0, h) * 1.5f},
        {"same direction", m::kForward, m::kForward * 3.0f, 0.5f, m::kForward * 2.0f},
        {"from zero", glm::vec3(0), m::kForward * 2.0f, 0.5f, m::kForward},
        {"to zero", m::kUp * 4.0f, glm::vec3(0), 0.25f, m::kUp * 3.0f},
        {"both zero", glm::vec3(0), glm::vec3(0), 0.5f, glm::vec3(0)},
        {"t above 1", m::kForward, m::kRight, 2.0f, m::kRight},
        {"t below 0", m::kForward, m::kRight, -1.0f, m::kForward},
        {"opposite turns about up", m::kForward, m::kBack, 0.5f, m::kRight},
        {"opposite vertical", m::kUp, m::kDown * 3.0f, 0.5f, m::kForward * 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(m::slerp(c.a, c.b, c.t), c.expected)) << c.name;
    }
}

TEST(MathVector, SlerpOfNearlyOppositeOrParallelDirectionsStaysFinite) {
    const glm::vec3 a(0.0f, 0.0f, 1.0f);
    // These inputs strain the usual formula: the sine of the angle is close to zero, and squaring
    // 1e-30 or 1e-20 falls below the normal float range.
    for (const glm::vec3& b : {glm::vec3(1e-7f, 0.0f, -1.0f), glm::vec3(0.0f, 1e-30f, -2.0f),
                              glm::vec3(1e-7f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, 1e-20f)}) {
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            const glm::vec3 r = m::slerp(a, b, t);
            ASSERT_TRUE(finite(r)) << t;
            // Length must follow a plain lerp even here: for the second vector, of length 2, t =
            // 0.3 gives 1.3.
            EXPECT_NEAR(glm::length(r), m::lerp(1.0f, glm::length(b), t), 1e-5f) << t;
        }
    }
}

TEST(MathVector, AnglesProjectionsAndLengthHelpers) {
    EXPECT_NEAR(m::angle(m::kForward, m::kRight * 5.0f), 90.0f, 1e-5f);
    EXPECT_NEAR(m::angle(m::kForward, m::kBack), 180.0f, 1e-5f);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(m::angle(glm::vec3(0), m::kForward), 0.0f);
    // Small angles stay accurate where acos of a dot product would round to 0.
    EXPECT_NEAR(m::angle(m::kForward, glm::vec3(1e-4f, 0, 1)), 1e-4f * m::kRadToDeg, 1e-7f);
    EXPECT_NEAR(m::signedAngle(m::kForward, m::kRight, m::kUp), 90.0f, 1e-5f);
    EXPECT_NEAR(m::signedAngle(m::kForward, m::kLeft, m::kUp), -90.0f, 1e-5f);

    EXPECT_TRUE(vecNear(m::project(glm::vec3(3, 4, 5), glm::vec3(0, 2, 0)), glm::vec3(0, 4, 0)));
    EXPECT_TRUE(vecNear(m::projectOnPlane(glm::vec3(3, 4, 5), m::kUp), glm::vec3(3, 0, 5)));
    // Projecting onto a zero vector gives zero, where dividing by its squared length would not be
    // finite.
    EXPECT_TRUE(vecNear(m::project(glm::vec3(3, 4, 5), glm::vec3(0)), glm::vec3(0)));

    // The input has length 5, so a limit of 2.5 halves it; a limit above the length leaves it
    // alone.
    EXPECT_TRUE(vecNear(m::clampMagnitude(glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2, 0)));
    EXPECT_TRUE(vecNear(m::clampMagnitude(glm::vec3(3, 4, 0), 10.0f), glm::vec3(3, 4, 0)));
    // A length of 1e-7 already counts as zero; truly normalising it would return a unit vector and
    // fail.
    EXPECT_TRUE(vecNear(m::normalizedOrZero(glm::vec3(0, 0, 1e-7f)), glm::vec3(0)));
    EXPECT_TRUE(vecNear(m::normalizedOrZero(glm::vec3(0, 0, -3)), m::kBack));
    EXPECT_TRUE(vecNear(m::moveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4), glm::vec3(0, 0, 4)));
    // The distance is about 1.73, less than the step, so the result must equal the target exactly.
    EXPECT_EQ(m::moveTowards(glm::vec3(0), glm::vec3(1, 1, 1), 4), glm::vec3(1, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Rotations

TEST(MathRotation, EulerAxesAndOrderRollThenPitchThenYaw) {
    struct Case {
        const char* name;
        // Held as pitch, yaw, roll in x, y, z, although they are applied roll first.
        glm::vec3 degrees;
        glm::vec3 input, expected;
    };
    const Case cases[] = {
        {"yaw turns forward to right", {0, 90, 0}, m::kForward, m::kRight},
        {"pitch turns forward down", {90, 0, 0}, m::kForward, m::kDown},
        {"roll turns up to left", {0, 0, 90}, m::kUp, m::kLeft},
        {"negative pitch looks up", {-90, 0, 0}, m::kForward, m::kUp},
        // Pitch before yaw: pitched down first, the yaw no longer moves it. (Yaw first would
        // leave it pointing right.)
        {"pitch then yaw", {90, 90, 0}, m::kForward, m::kDown},
        // Roll before pitch: up rolls to left, which the pitch leaves alone. (Pitch first would
        // tip it forward.)
        {"roll then pitch", {90, 0, 90}, m::kUp, m::kLeft},
        // All three: up rolls to left, pitch keeps it, yaw turns left to forward.
        {"roll, pitch, yaw: up", {90, 90, 90}, m::kUp, m::kForward},
        // right rolls to up, pitches to forward, yaws back to right.
        {"roll, pitch, yaw: right", {90, 90, 90}, m::kRight, m::kRight},
        {"roll, pitch, yaw: forward", {90, 90, 90}, m::kForward, m::kDown},
    };
    // The inputs are pure axes and the turns are quarter turns, so a swapped order or sign lands
    // on a different axis and cannot slip through the tolerance.
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(m::euler(c.degrees) * c.input, c.expected)) << c.name;
    }
    EXPECT_TRUE(vecNear(m::forward(m::euler(0, 90, 0)), m::kRight));
    EXPECT_TRUE(vecNear(m::right(m::euler(0, 90, 0)), m::kBack));
    EXPECT_TRUE(vecNear(m::up(m::euler(90, 0, 0)), m::kForward));
}

TEST(MathRotation, EulerAnglesRoundTripsRandomRotations) {
    // The fixed seed makes a failing rotation come up again on the next run.
    engine::Random random(7);
    for (int i = 0; i < 2000; ++i) {
        // Away from straight up/down the angles themselves come back (wrapped into [0, 360)).
        const glm::vec3 degrees(random.range(-89.0f, 89.0f), random.range(-720.0f, 720.0f),
                                random.range(-720.0f, 720.0f));
        const glm::vec3 back = m::eulerAngles(m::euler(degrees));
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(back[axis], 0.0f);
            ASSERT_LT(back[axis], 360.0f);
            // Compared as a turn rather than a plain difference, because a yaw of 400 comes back
            // as 40 and 359.999 is close to 0.
            ASSERT_NEAR(m::deltaAngle(back[axis], degrees[axis]), 0.0f, 2e-3f)
                << "axis " << axis << " of (" << degrees.x << ", " << degrees.y << ", " << degrees.z << ")";
        }
        // Any rotation at all rebuilds from its angles.
        const glm::quat q = glm::normalize(glm::quat(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f),
                                                     random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)));
        // This compares rotations, not angles, since near straight up or down quite different
        // triples describe the same rotation.
        ASSERT_LT(m::angle(m::euler(m::eulerAngles(q)), q), 1e-3f);
    }
}

TEST(MathRotation, EulerAnglesAtGimbalLockFoldsRollIntoYaw) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 expected;
    };
    // At a pitch of 90 only the difference of yaw and roll matters, so 30 and 20 come back as yaw
    // 10 with roll 0. At -90 it is the sum, 50, and the pitch itself is wrapped to 270.
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // looking down, roll and yaw both turn about the view axis
        {{-90, 30, 20}, {270, 50, 0}},  // looking up they add
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        const glm::quat q = m::euler(c.degrees);
        const glm::vec3 back = m::eulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m::deltaAngle(back[axis], c.expected[axis]), 0.0f, 1e-3f)
                << "axis " << axis << " of (" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")";
        }
        // The angles differ from those put in, but they must still rebuild the same rotation.
        EXPECT_LT(m::angle(m::euler(back), q), 1e-3f);
    }
}

TEST(MathRotation, AngleAndInterpolationTakeTheShortestPath) {
    const glm::quat a = m::euler(0, 10, 0);
    const glm::quat b = m::euler(0, 100, 0);
    EXPECT_NEAR(m::angle(a, b), 90.0f, 1e-4f);
    EXPECT_NEAR(m::angle(a, -b), 90.0f, 1e-4f);  // -q is the same rotation
    // The cosine of half this angle rounds to exactly 1 in a float, so taking its acos would
    // report 0.
    EXPECT_NEAR(m::angle(m::euler(0, 0, 0), m::euler(0, 0.001f, 0)), 0.001f, 1e-6f);
    EXPECT_NEAR(m::angle(m::euler(0, 0, 0), m::euler(0, 180, 0)), 180.0f, 1e-4f);

    // Halfway from 10 to 100 is 55. The negated form has a negative dot product with the start,
    // and blending without flipping the sign would go the long way round.
    for (const glm::quat& far : {b, -b}) {
        EXPECT_LT(m::angle(m::slerp(a, far, 0.5f), m::euler(0, 55, 0)), 1e-3f);
        EXPECT_LT(m::angle(m::nlerp(a, far, 0.5f), m::euler(0, 55, 0)), 1e-3f);
    }
    // A quarter of 90 degrees is 22.5, giving 32.5. A normalised linear blend would turn only
    // about 21.6, so this separates slerp from nlerp.
    EXPECT_LT(m::angle(m::slerp(a, b, 0.25f), m::euler(0, 32.5f, 0)), 1e-3f);  // constant speed
    // Factors outside 0 to 1 are clamped, so the blend stops at either end.
    EXPECT_LT(m::angle(m::slerp(a, b, 3.0f), b), 1e-4f);
    EXPECT_LT(m::angle(m::nlerp(a, b, -1.0f), a), 1e-4f);
    // Going the long way round would pass 190 degrees; the short way passes 10.
    EXPECT_LT(m::angle(m::slerp(m::euler(0, 100, 0), m::euler(0, -80, 0), 0.5f), m::euler(0, 10, 0)), 1e-3f);

    EXPECT_LT(m::angle(m::rotateTowards(a, b, 30.0f), m::euler(0, 40, 0)), 1e-3f);
    // 90 degrees remain and the step allows 200, so the target itself is returned, bit for bit.
    EXPECT_EQ(m::rotateTowards(a, b, 200.0f), b);
    EXPECT_LT(m::angle(m::inverse(b) * b, glm::quat(1, 0, 0, 0)), 1e-4f);
    // The axis has length 5; it must be normalised for the result to be a pure rotation.
    EXPECT_TRUE(vecNear(m::angleAxis(90, glm::vec3(0, 5, 0)) * m::kForward, m::kRight));
}

TEST(MathRotation, LookAndFromToRotations) {
    // The heading is neither level nor on an axis, and it is passed in at length 7 to show that
    // length plays no part.
    const glm::vec3 heading = glm::normalize(glm::vec3(1, 0.5f, 2));
    const glm::quat look = m::lookRotation(heading * 7.0f);
    EXPECT_TRUE(vecNear(m::forward(look), heading));
    EXPECT_NEAR(glm::dot(m::right(look), m::kUp), 0.0f, 1e-6f);  // no roll
    EXPECT_GT(m::up(look).y, 0.0f);

    // The wanted up is already at right angles to forward, so it must come through unchanged apart
    // from its length.
    const glm::quat banked = m::lookRotation(m::kForward, glm::vec3(1, 1, 0));
    EXPECT_TRUE(vecNear(m::up(banked), glm::normalize(glm::vec3(1, 1, 0))));

    // With no direction to look in, the result is the identity; glm's constructor takes w first.
    EXPECT_EQ(m::lookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(vecNear(m::forward(m::lookRotation(m::kUp)), m::kUp));       // up parallel to forward
    EXPECT_TRUE(vecNear(m::forward(m::lookRotation(m::kBack, glm::vec3(0))), m::kBack));

    struct Case {
        glm::vec3 from, to;
    };
    // Opposite directions have a zero cross product and so no axis of their own, and the
    // near-opposite pair leaves one that is mostly rounding error. The parallel pair differs only
    // in length.
    const Case cases[] = {
        {m::kForward, m::kRight}, {m::kForward, glm::vec3(0, 0, 3)}, {m::kForward, m::kBack},
        {m::kUp, m::kDown},       {glm::vec3(1, 2, 3), glm::vec3(-1, -2, -3.00001f)},
        {glm::vec3(1, 2, 3), glm::vec3(-2, 0.5f, 1)},
    };
    for (const Case& c : cases) {
        const glm::quat q = m::fromToRotation(c.from, c.to);
        EXPECT_TRUE(vecNear(q * glm::normalize(c.from), glm::normalize(c.to)))
            << "(" << c.from.x << ", " << c.from.y << ", " << c.from.z << ")";
        // Rotating a vector with glm assumes a unit quaternion, so drift in its length would
        // distort later results.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    }
    // Turning round yaws rather than flipping over.
    EXPECT_TRUE(vecNear(m::up(m::fromToRotation(m::kForward, m::kBack)), m::kUp));
    EXPECT_EQ(m::fromToRotation(glm::vec3(0), m::kUp), glm::quat(1, 0, 0, 0));
}
