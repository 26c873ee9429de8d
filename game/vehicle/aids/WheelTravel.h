#pragma once
// How far a wheel's suspension is extended: 0 fully compressed, 1 fully extended (and
// 1 in the air), from its ground contact in the wheel's own space.
#include "engine/physics/WheelCollider.h"

namespace game::aids {

float WheelTravel(const engine::WheelCollider& wheel);

}  // namespace game::aids
