#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ull;

// SplitMix64: spreads any seed, including 0 and small neighbours, over the full 64 bits.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

void Random::seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t initialState = splitMix64(mix);
    const std::uint64_t stream = splitMix64(mix);
    // The reference PCG32 seeding: pick the stream, step, add the state, step.
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    nextU32();
    state_ += initialState;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kPcgMultiplier + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::value() {
    // The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(nextU32() >> 8u) / 16777215.0f;
}

float Random::range(float minInclusive, float maxInclusive) {
    const float t = value();
    if (t == 1.0f) return maxInclusive;
    const float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step outside the interval.
    const float lo = std::fmin(minInclusive, maxInclusive);
    const float hi = std::fmax(minInclusive, maxInclusive);
    return std::fmin(std::fmax(r, lo), hi);
}

std::uint32_t Random::below(std::uint32_t bound) {
    // Lemire's multiply-and-shift: the high word of x * bound is uniform once the low words that
    // would over-represent some results (fewer than 2^32 mod bound of them) are redrawn.
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32u);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + below(span));
}

int Random::rangeInclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    if (span > std::numeric_limits<std::uint32_t>::max()) {  // the whole int range
        return static_cast<int>(static_cast<std::int64_t>(lo) + nextU32());
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + below(static_cast<std::uint32_t>(span)));
}

bool Random::chance(float p) {
    // Uniform on [0, 1) with 2^24 steps, so p = 0 never and p = 1 always passes.
    const float u = static_cast<float>(nextU32() >> 8u) * (1.0f / 16777216.0f);
    return u < p;
}

glm::vec2 Random::insideUnitCircle() {
    // Rejection from the square: only exact arithmetic, so identical everywhere (unlike sin/cos).
    for (;;) {
        const glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        const glm::vec3 p = insideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        if (lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);  // too short: no direction
    }
}

}  // namespace engine
