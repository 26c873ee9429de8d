// The interior steering-wheel model turns with the front wheels' steer angle.
#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

void VX_CarControllerV3::SteeringWheelModel() {
    if (!SteeringWheel) return;
    engine::Transform& model = SteeringWheel->transform();
    // The rest rotation is captured once. (Capturing whenever it reads as zero would
    // re-capture the turned rotation every frame for a model whose rest is the identity.)
    if (!steeringWheelRestCaptured_) {
        orgSteeringWheelRot = model.localRotation();
        steeringWheelRestCaptured_ = true;
    }
    const float degrees = frontLeftSteerAngle() * steeringWheelAngleMultiplier;
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    if (steeringWheelRotateAround == SteeringWheelRotateAround::YAxis) axis = {0.0f, 1.0f, 0.0f};
    if (steeringWheelRotateAround == SteeringWheelRotateAround::ZAxis) axis = {0.0f, 0.0f, 1.0f};
    model.setLocalRotation(orgSteeringWheelRot * engine::math::angleAxis(degrees, axis));
}

}  // namespace game
