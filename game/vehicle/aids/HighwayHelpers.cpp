// The racing template's braking helper: extra deceleration along the road's backward
// direction (world -z) while braking above 25 km/h on a highway.
#include "game/vehicle/aids/HighwayHelpers.h"

#include "engine/physics/RigidBody.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

void VX_CarControllerV3::HighwayBrakingHelper() {
    if (!rigid || !useHelpersForHighway || roadPooling.expired()) return;
    const float deceleration = aids::HighwayBrakingDeceleration(speed, brakeInput, highwayBrakingHelper);
    if (deceleration > 0.0f) rigid->addForce({0.0f, 0.0f, -deceleration}, engine::ForceMode::Acceleration);
}

}  // namespace game
