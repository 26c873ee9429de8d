/*
 * Checks the single-precision slerp and nlerp by running them beside their double-precision
 * counterparts and bounding the difference. Hand-picked vector pairs cover the degenerate
 * directions and lengths, and random pairs cover ordinary sizes. The last test compares nlerp with
 * known angles instead, so it does not depend on the slower version being right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FastMath.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace m = engine::math;

namespace {

float gap(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

}  // namespace

// The single-precision slerp takes the same paths as the double one, degenerate cases included.
TEST(FastMath, SlerpFollowsTheDoubleSlerpOnItsSpecialCases) {
    struct Case {
        const char* name;
        glm::vec3 a, b;
        float t;
    };
    const Case cases[] = {
        {"quarter turn", m::kForward, m::kRight * 2.0f, 0.5f},
        {"same direction", m::kForward, m::kForward * 3.0f, 0.5f},
        {"from zero", glm::vec3(0), m::kForward * 2.0f, 0.5f},
        {"to zero", m::kUp * 4.0f, glm::vec3(0), 0.25f},
        {"both zero", glm::vec3(0), glm::vec3(0), 0.5f},
        {"t above 1", m::kForward, m::kRight, 2.0f},
        {"t below 0", m::kForward, m::kRight, -1.0f},
        {"opposite turns about up", m::kForward, m::kBack, 0.5f},
        {"opposite vertical", m::kUp, m::kDown * 3.0f, 0.5f},
        {"nearly parallel", m::kForward, glm::vec3(1e-7f, 0.0f, 1.0f), 0.3f},
        {"nearly opposite", m::kForward, glm::vec3(1e-7f, 0.0f, -1.0f), 0.3f},
        {"tiny target", m::kForward, glm::vec3(0.0f, 0.0f, 1e-20f), 0.5f},
    };
    for (const Case& c : cases) {
        const glm::vec3 fast = m::fastSlerp(c.a, c.b, c.t);
        // Zero and opposite vectors are where a normalisation or a division by a sine can give
        // NaN, so this is checked before the distance.
        ASSERT_TRUE(std::isfinite(fast.x) && std::isfinite(fast.y) && std::isfinite(fast.z)) << c.name;
        EXPECT_LT(gap(fast, m::slerp(c.a, c.b, c.t)), 1e-5f) << c.name;
    }
}

// A car's velocity pulled towards its heading, and a spin pulled to rest, at the sizes and
// step fractions the traffic uses: the two versions agree to float precision.
TEST(FastMath, SlerpAndNlerpAgreeWithTheDoubleVersionsOnRandomInputs) {
    // The fixed seed repeats the same inputs on each run, so the index printed with a failure
    // identifies the pair.
    engine::Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 a(random.range(-40.0f, 40.0f), random.range(-2.0f, 2.0f), random.range(-40.0f, 40.0f));
        const glm::vec3 b(random.range(-40.0f, 40.0f), random.range(-2.0f, 2.0f), random.range(-40.0f, 40.0f));
        const float t = random.range(0.0f, 0.3f);
        const glm::vec3 fast = m::fastSlerp(a, b, t);
        // Float error grows with the size of the numbers, so the tolerance does too: two vectors
        // of length 40 may differ by 2e-5 * 81, about 0.0016.
        EXPECT_LT(gap(fast, m::slerp(a, b, t)), 2e-5f * (1.0f + glm::length(a) + glm::length(b))) << i;

        const glm::quat qa = m::euler(random.range(-10.0f, 10.0f), random.range(0.0f, 360.0f), 0.0f);
        const glm::quat qb = m::euler(0.0f, random.range(0.0f, 360.0f), random.range(-5.0f, 5.0f));
        const glm::quat fq = m::fastNlerp(qa, qb, t);
        EXPECT_NEAR(std::sqrt(glm::dot(fq, fq)), 1.0f, 1e-6f) << i;
        EXPECT_LT(m::angle(fq, m::nlerp(qa, qb, t)), 1e-3f) << i;
    }
}

TEST(FastMath, NlerpTakesTheShortestPathAndClampsT) {
    const glm::quat a = m::euler(0, 10, 0);
    const glm::quat b = m::euler(0, 100, 0);
    // b and -b are the same rotation, so both must give the halfway yaw, (10 + 100) / 2 = 55
    // degrees. Blending towards -b without flipping its sign would go the long way round.
    for (const glm::quat& far : {b, -b}) EXPECT_LT(m::angle(m::fastNlerp(a, far, 0.5f), m::euler(0, 55, 0)), 1e-3f);
    EXPECT_LT(m::angle(m::fastNlerp(a, b, -1.0f), a), 1e-4f);
    EXPECT_LT(m::angle(m::fastNlerp(a, b, 3.0f), b), 1e-4f);
    const glm::quat zero(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_LT(m::angle(m::fastNlerp(zero, zero, 0.5f), glm::quat(1, 0, 0, 0)), 1e-4f);  // identity, not NaN
}
