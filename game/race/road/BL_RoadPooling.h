#pragma once
// The endless road: a fixed set of road segments laid end to end along +z, with the
// ones the camera has left behind moved to the front. Its presence also enables the
// stuck-car recovery and the road-edge steering limit.
#include "engine/core/Component.h"

namespace game {

class BL_RoadPooling : public engine::ComponentT<BL_RoadPooling> {
public:
    float roadWidth = 13.5f;  // beyond ±roadWidth in x the driver may only steer back
};

}  // namespace game
