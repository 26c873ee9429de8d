/*
 * Turns a lamp's colour, intensity and range into the beam's tint and size by plain arithmetic,
 * with no state kept.
 */
#include "game/race/effects/HeadlightBeam.h"

#include "engine/core/Math.h"

namespace game::beam {

engine::Color beamColor(const engine::Color& lampColor, float intensity, bool daylight) {
    const float k = intensity * (daylight ? 0.05f : 0.25f);
    return {lampColor.r * k, lampColor.g * k, lampColor.b * k, lampColor.a};
}

Reach beamReach(float lampRange) {
    // A range of 125 m gives t = 0.5, hence a reach of 25 m and a field of view of 35 degrees.
    const float t = engine::math::clamp01((lampRange - 50.0f) / 150.0f);
    return {engine::math::lerp(10.0f, 40.0f, t), engine::math::lerp(40.0f, 30.0f, t)};
}

}  // namespace game::beam
