// Roll-over recovery: a car lying on its side or roof at a crawl for over three seconds
// (in total) is set back on its wheels, keeping its heading, and lifted clear.
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {

void VX_CarControllerV3::ResetCar() {
    if (speed >= 5.0f || !rigid || rigid->isKinematic() || !SettingsOrDefault(*this).autoReset) return;
    const glm::vec3 euler = transform().eulerAngles();
    if (euler.z <= 60.0f || euler.z >= 300.0f) return;
    resetTime += time().deltaTime();
    if (resetTime <= 3.0f) return;
    transform().setRotation(engine::math::euler(0.0f, euler.y, 0.0f));
    transform().setPosition(transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
    resetTime = 0.0f;
}

}  // namespace game
