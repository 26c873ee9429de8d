// The stability check: side slip summed per axle. Front slip beyond the threshold is
// over-steering, rear slip under-steering; the wheels then brake single corners.
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {
namespace {

// Sideways slip (rad) of a wheel's contact; 0 in the air.
float sideSlip(const engine::Handle<VX_WheelCollider>& w) {
    engine::WheelCollider* wheel = w ? w->wheelCollider() : nullptr;
    engine::WheelHit hit;
    return wheel && wheel->getGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
}

}  // namespace

void VX_CarControllerV3::ESPCheck() {
    frontSlip = sideSlip(FrontLeftWheelCollider) + sideSlip(FrontRightWheelCollider);
    rearSlip = sideSlip(RearLeftWheelCollider) + sideSlip(RearRightWheelCollider);
    overSteering = std::abs(frontSlip) >= ESPThreshold;
    underSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = overSteering || underSteering;
}

}  // namespace game
