/*
 * Works out fog and sky colour on the CPU from a RenderLook's values: a fog factor of 1 means
 * clear and 0 fully fogged.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

float RenderLook::fogFactor(float distance) const {
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
        case FogMode::Linear:
            // Avoids dividing by zero: the fog becomes a hard step at fogStart. Otherwise, from 10
            // to 50, distance 20 gives 30 / 40 = 0.75.
            if (fogEnd <= fogStart) return distance < fogStart ? 1.0f : 0.0f;
            return std::clamp((fogEnd - distance) / (fogEnd - fogStart), 0.0f, 1.0f);
        case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            const float x = fogDensity * distance;
            return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

Color RenderLook::skyColor(const glm::vec3& direction) const {
    const float len = glm::length(direction);
    const float y = len > 0.0f ? direction.y / len : 0.0f;
    // Keeps 1 / e finite. An exponent of 2 turns height 0.25 into a blend of 0.5.
    const float e = std::max(skyExponent, 0.01f);
    if (y >= 0.0f) return mix(skyHorizon, skyTop, std::pow(y, 1.0f / e));
    return mix(skyHorizon, skyBottom, std::pow(-y, 1.0f / e));
}

}  // namespace engine
