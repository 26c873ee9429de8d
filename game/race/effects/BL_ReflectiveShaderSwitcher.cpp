/*
 * Writes one cleaned-up share into the listed materials a single time, so changing the strength
 * after start() has no effect.
 */
#include "game/race/effects/BL_ReflectiveShaderSwitcher.h"

#include <cmath>

#include "engine/core/Math.h"

namespace game {

void BL_ReflectiveShaderSwitcher::start() {
    // NaN and infinity both count as 0, so an infinite strength gives no reflection rather than a
    // full one.
    const float share = std::isfinite(reflectionIntensity) ? engine::math::clamp01(reflectionIntensity) : 0.0f;
    for (const engine::MaterialPtr& m : reflectiveMaterials)
        if (m) m->reflection = share;
}

}  // namespace game
