#pragma once
// The race read-outs: score, time left, combo, speed, distance, the high-speed and
// oncoming-side timers and the bomb charge, fed from the player's scoring component.
// Its presence in a scene is what keeps the player's scoring active.
#include "engine/core/Component.h"

namespace game {

class VX_UIDashboardDisplay : public engine::ComponentT<VX_UIDashboardDisplay> {};

}  // namespace game
