/*
 * Checks the seeded random generator in two ways: exact comparison for its sequence and edge
 * results, and statistics for how evenly its draws spread. Generators here start from a fixed
 * seed, so a run repeats the same numbers and a statistical check does not come and go between
 * runs. A change to how many raw numbers a draw consumes, or how it maps them, shifts the later
 * draws and can move these results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

// Pinned outputs: any change to the generator or its seeding changes every replay and must be
// deliberate.
TEST(Random, SeedsGiveFixedSequences) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {0, {0x90644221u, 0x4618e85fu, 0x8f5bd9cdu, 0xaf2c0306u, 0xf6cd0b71u}},
        {1, {0x5249c5dcu, 0x01959430u, 0xe7976769u, 0x57d21847u, 0xec099420u}},
        {12345, {0x6ccdf691u, 0x6d3fe79du, 0x3b35083du, 0x67b85189u, 0xc5a0a639u}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        std::vector<std::uint32_t> drawn;
        for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(random.nextU32());
        EXPECT_EQ(drawn, c.expected) << "seed " << c.seed;
    }
    EXPECT_EQ(Random().nextU32(), 0x90644221u);  // the default seed is 0
}

TEST(Random, ReseedingRestartsTheSequenceAcrossAllDraws) {
    // Mixes several kinds of draw, so a value kept back by one of them between calls would show up
    // after reseeding. The 250 results are compared exactly.
    auto draw = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.value());
            out.push_back(static_cast<float>(r.range(0, 1000)));
            out.push_back(r.range(-3.0f, 3.0f));
            out.push_back(r.chance(0.5f) ? 1.0f : 0.0f);
            out.push_back(r.onUnitSphere().z);
        }
        return out;
    };
    Random a(99);
    const std::vector<float> first = draw(a);
    // Reseeds the used generator in place; a fresh one would not reveal leftover state.
    a.seed(99);
    EXPECT_EQ(draw(a), first);
    Random b(100);
    EXPECT_NE(draw(b), first);
}

TEST(Random, IntegerRangesHitBothBoundsEvenlyAndNeverLeave) {
    struct Case {
        const char* name;
        int lo, hi;  // inclusive
        bool exclusiveCall;
    };
    const Case cases[] = {
        {"rangeInclusive(15, 44)", 15, 44, false},
        {"range(15, 45)", 15, 44, true},
        {"rangeInclusive(100, 299)", 100, 299, false},
        {"range(-3, 4)", -3, 3, true},
        {"rangeInclusive(7, 8)", 7, 8, false},
    };
    Random random(2024);
    for (const Case& c : cases) {
        const int buckets = c.hi - c.lo + 1;
        // Scales with the span so that the expected count per value stays 2000: 15 to 44 has 30
        // values and gets 60000 draws.
        const int draws = buckets * 2000;
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            // The upper bound of range is left out, so it is raised by one to cover the same
            // values.
            const int v = c.exclusiveCall ? random.range(c.lo, c.hi + 1) : random.rangeInclusive(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.name;
            ASSERT_LE(v, c.hi) << c.name;
            ++counts[v];
        }
        // Together with the bound checks above, a full count means that no value was skipped.
        ASSERT_EQ(static_cast<int>(counts.size()), buckets) << c.name << " misses values";
        for (const auto& [v, n] : counts) {
            // 2000 expected per value; +-15% is more than six standard deviations.
            EXPECT_NEAR(n, 2000, 300) << c.name << " value " << v;
        }
    }
}

TEST(Random, IntegerRangeEdgeCases) {
    Random random(5);
    EXPECT_EQ(random.range(5, 5), 5);
    // Empty and reversed integer ranges return the first argument instead of failing.
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.rangeInclusive(5, 5), 5);
    EXPECT_EQ(random.rangeInclusive(5, 3), 5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The full range holds 2^32 values, a count that wraps to 0 in 32 bits, so it cannot be
        // handled like an ordinary span.
        const int whole = random.rangeInclusive(INT_MIN, INT_MAX);
        negative |= whole < 0;
        positive |= whole > 0;
        const int wide = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerRangeIsUnbiasedForAwkwardSpans) {
    // range(INT_MIN, 2^30) spans 3 * 2^30 values. Reducing 32 random bits modulo that span would
    // give the lowest 2^30 results two chances each, putting half of all draws in the bottom third.
    Random random(11);
    const int draws = 30000;
    int bottomThird = 0;
    for (int i = 0; i < draws; ++i) {
        // The span starts at -2^31, so its lowest third ends at -2^30. A plain modulo would bring
        // the share to about 0.5, far outside the tolerance of 0.02.
        if (random.range(INT_MIN, 1 << 30) < INT_MIN + (1 << 30)) ++bottomThird;
    }
    EXPECT_NEAR(static_cast<double>(bottomThird) / draws, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // value() is exactly 1 on the first draw after seed 1379584 and exactly 0 after 3692204
    // (found by search), so range() must return its exact bounds there.
    Random top(1379584);
    EXPECT_EQ(top.range(-2.5f, 7.25f), 7.25f);
    Random bottom(3692204);
    EXPECT_EQ(bottom.range(-2.5f, 7.25f), -2.5f);
    // Confirms the premise of the two checks above. If the generator changes, both seeds have to
    // be searched for again.
    EXPECT_EQ(Random(1379584).value(), 1.0f);
    EXPECT_EQ(Random(3692204).value(), 0.0f);

    Random random(3);
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float v = random.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        // Reversed float bounds still draw from the interval between them, unlike the integer
        // version, which returns its first argument.
        const float swapped = random.range(5.0f, -5.0f);
        ASSERT_GE(swapped, -5.0f);
        ASSERT_LE(swapped, 5.0f);
        sum += v;
    }
    // The average of 20000 draws should stray by about 0.0004, so 0.002 is roughly five times
    // that.
    EXPECT_NEAR(sum / draws, 0.2, 0.002);
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ChanceHonoursItsProbability) {
    Random random(8);
    int hits = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        // 0 and 1 must be certain on every draw, not merely very likely.
        ASSERT_FALSE(random.chance(0.0f));
        ASSERT_TRUE(random.chance(1.0f));
        hits += random.chance(0.25f) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(hits) / draws, 0.25, 0.015);
    // Certain even on the draw where value() would be exactly 1 (see FloatRangeIncludesBothEnds).
    EXPECT_TRUE(Random(1379584).chance(1.0f));
}

TEST(Random, PointsStayInsideTheirShapesAndSpreadEvenly) {
    Random random(21);
    glm::vec3 sphereMean(0.0f);
    glm::vec3 ballMean(0.0f);
    int innerDisc = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const glm::vec2 disc = random.insideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f);
        // Picking the radius evenly would put half of the points here instead of a quarter,
        // crowding the centre.
        innerDisc += glm::length(disc) < 0.5f ? 1 : 0;  // a quarter of the area
        const glm::vec3 ball = random.insideUnitSphere();
        ASSERT_LE(glm::length(ball), 1.0f + 1e-6f);
        ballMean += ball / static_cast<float>(draws);
        const glm::vec3 dir = random.onUnitSphere();
        ASSERT_NEAR(glm::length(dir), 1.0f, 1e-6f);
        sphereMean += dir / static_cast<float>(draws);
    }
    EXPECT_NEAR(static_cast<double>(innerDisc) / draws, 0.25, 0.015);
    // Evenly spread directions cancel out: the mean of 20000 unit vectors is typically about 0.007
    // long, while a lopsided spread would pull it away from zero.
    EXPECT_LT(glm::length(sphereMean), 0.03f);
    EXPECT_LT(glm::length(ballMean), 0.03f);
}

TEST(Random, PickReachesEveryElement) {
    const std::vector<std::string> names{"alpha", "bravo", "charlie"};
    Random random(4);
    std::map<std::string, int> seen;
    // With three names, 300 picks make it practically impossible to skip one unless an index is
    // out of reach, such as the last.
    for (int i = 0; i < 300; ++i) ++seen[random.pick(names)];
    EXPECT_EQ(seen.size(), names.size());
    // A single element leaves no choice, so the index must be 0.
    const std::vector<int> one{42};
    EXPECT_EQ(random.pick(one), 42);
}
