#pragma once
// The racing template's road-edge rule: beyond either edge of the road the driver may
// steer only back towards it. The road runs along world +z centred on x = 0.
#include "engine/core/Math.h"

namespace game::roadlimits {

// steer (-1 left .. 1 right) limited for a car at world x on a road reaching +-roadWidth (m).
inline float SteerWithinRoad(float steer, float x, float roadWidth) {
    if (x > roadWidth) return engine::math::clamp(steer, -1.0f, 0.0f);
    if (x < -roadWidth) return engine::math::clamp(steer, 0.0f, 1.0f);
    return steer;
}

}  // namespace game::roadlimits
