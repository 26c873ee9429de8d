#pragma once
// Marks the point on a car where the race camera's low chase view sits: its height and
// its distance behind the car (the camera keeps level with the car sideways).
#include "engine/core/Component.h"

namespace game {

class VX_TPSCamera : public engine::ComponentT<VX_TPSCamera> {};

}  // namespace game
