#pragma once
// A small seedable random source that gives the same numbers for the same seed on every
// platform and standard library: the generator (PCG32, seeded through SplitMix64) and every
// distribution are implemented here with integer and plain IEEE float arithmetic only.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    // Restarts the sequence: after seed(s) the draws equal those of a fresh Random(s).
    void seed(std::uint64_t seed);

    // 32 uniformly distributed bits.
    std::uint32_t nextU32();
    // Uniform on an evenly spaced grid of 2^24 values covering [0, 1]; both ends can occur.
    float value();
    // Uniform in [minInclusive, maxInclusive]; both ends can occur (the order may be swapped).
    float range(float minInclusive, float maxInclusive);
    // Uniform integer in [minInclusive, maxExclusive) without modulo bias; min when max <= min.
    int range(int minInclusive, int maxExclusive);
    // Uniform integer in [lo, hi]; lo when hi <= lo.
    int rangeInclusive(int lo, int hi);
    // True with probability p: never for p <= 0, always for p >= 1. Always uses one draw.
    bool chance(float p);
    // Uniform points in the unit disc / ball, and uniform unit directions.
    glm::vec2 insideUnitCircle();
    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();

    // A uniformly chosen element; items must not be empty.
    template <class T>
    const T& pick(const std::vector<T>& items) {
        assert(!items.empty() && items.size() <= std::numeric_limits<std::uint32_t>::max());
        return items[below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    // Uniform in [0, bound) for bound >= 1.
    std::uint32_t below(std::uint32_t bound);

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;  // odd; selects one of 2^63 PCG streams
};

}  // namespace engine
