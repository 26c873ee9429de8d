// The visible wheel: placed on the physics wheel's solved pose, spun by its rpm, and the
// camber tilt of the wheel object.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {

void VX_WheelCollider::WheelAlign() {
    if (!wheelModel) {
        engine::log::error(object().name() + kMissingModelMiddle + carObject().name() + kMissingModelEnd);
        setEnabled(false);
        return;
    }
    engine::WheelCollider* wc = wheelCollider();
    // Spin: one revolution per minute is 6 degrees per second (kept within one turn).
    wheelRotation = std::fmod(wheelRotation + wc->rpm() * 6.0f * time().deltaTime(), 360.0f);
    // A model drawn by a renderer of its own that nobody saw in the last frame drawn waits:
    // it rides on the car, and is placed again the frame after it comes into view.
    if (const auto* renderer = wheelModel->getComponent<engine::MeshRenderer>(); renderer && !renderer->isVisible())
        return;

    // The physics wheel's centre after suspension: on the ground when it touches, fully
    // extended in the air.
    engine::Transform& model = wheelModel->transform();
    model.setPosition(wc->worldCenter());
    model.setRotation(transform().rotation() * engine::math::euler(wheelRotation, wc->steerAngle(), 0.0f));
}

void VX_WheelCollider::WheelCamber() {
    const float side = transform().localPosition().x < 0.0f ? -1.0f : 1.0f;
    const glm::quat now = transform().localRotation();
    const CamberChecked& seen = camberChecked_;
    if (seen.valid && seen.rotation == now && seen.side == side && seen.camber == camber) return;
    const glm::vec3 current = transform().localEulerAngles();
    const glm::vec3 wanted(current.x, current.y, side * camber);
    if (engine::math::angle(engine::math::euler(wanted), now) > 1e-4f) {
        transform().setLocalEulerAngles(wanted);
        camberChecked_.valid = false;
    } else {
        camberChecked_ = {true, now, side, camber};
    }
}

}  // namespace game
