// The heading correction and the road-edge steering limit of the racing template.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/controller/RoadLimits.h"

#include "game/race/road/BL_RoadPooling.h"

namespace game {

// Turns the heading error into a steering correction of -2..2, full at 30 degrees. A yaw of 15
// gives 15 / -30, so -1; a yaw of 345, also 15 degrees off, gives +1. The angle is that of the
// whole rotation, so pitch and roll add to it.
void VX_CarControllerV3::BLVariables() {
    const glm::quat rotation = transform().rotation();
    const float a = engine::math::angle(rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float yaw = engine::math::eulerAngles(rotation).y;
    const float d = yaw <= 180.0f ? -30.0f : 30.0f;
    verticalAngle = 2.0f * engine::math::clamp(a / d, -1.0f, 1.0f);
}

void VX_CarControllerV3::FindRoad() {
    roadPooling = scene().findObjectOfType<BL_RoadPooling>();
}

// Leaves the steering alone until FindRoad has stored a road.
void VX_CarControllerV3::RoadEdgeLimit() {
    if (!useHelpersForHighway || !roadPooling) return;
    steerInput = roadlimits::SteerWithinRoad(steerInput, transform().position().x, roadPooling->roadWidth);
}

}  // namespace game
