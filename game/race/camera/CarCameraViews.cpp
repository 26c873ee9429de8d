// The three views of the race camera, run once per frame while the run lasts.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/race/camera/BL_CarCamera.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"

namespace game {

void BL_CarCamera::driveView(float dt) {
    switch (cameraMode) {
        case CameraMode::FPS:
            if (hoodCam) {
                fpsView(dt);
                setMirrorsShown(true);
                return;
            }
            break;
        case CameraMode::TPS:
            if (tpsCam) {
                tpsView(dt);
                return;
            }
            break;
        case CameraMode::Top:
            break;
    }
    // The high view, chosen or as the fallback of a car without the chosen camera point.
    if (cameraMode != CameraMode::Top) cameraSwitchCount = 0;
    topView(dt);
    setMirrorsShown(false);
}

void BL_CarCamera::turnTowards(const glm::quat& goal, float dt) {
    transform().setRotation(engine::math::nlerp(transform().rotation(), goal, dt * 2.0f));
}

// 0 until the opening is over, then tightening to 0.85 over 0.85 s.
float BL_CarCamera::followStiffness() const {
    return engine::math::clamp(static_cast<float>(time().timeSinceLevelLoad()) - kOpeningSeconds, 0.0f, 0.85f);
}

void BL_CarCamera::topView(float dt) {
    turnTowards(engine::math::euler(rotation, 0.0f, 0.0f), dt);
    // Centred on the middle of the road whatever lane the car is in.
    const glm::vec3 car = playerCar->transform().position();
    targetPosition = glm::vec3(0.0f, car.y, car.z) - transform().forward() * distance;
    targetPosition.y = height;
    transform().setPosition(
        SmoothApproach(pastFollowerPosition, pastTargetPosition, targetPosition, followStiffness() * speed / 10.0f));
    targetFieldOfView = topFOV;
}

void BL_CarCamera::tpsView(float dt) {
    turnTowards(engine::math::euler(rotation * 0.25f, 0.0f, 0.0f), dt);
    const glm::vec3 point = tpsCam->transform().position();
    targetPosition = {playerCar->transform().position().x, point.y, point.z};
    transform().setPosition(
        SmoothApproach(pastFollowerPosition, pastTargetPosition, targetPosition, followStiffness() * speed / 3.0f));
    targetFieldOfView = tpsFOV;
}

void BL_CarCamera::fpsView(float dt) {
    turnTowards(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), dt);
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (props && props->_tiltCamera && playerRigid) {
        // Lean against sideways motion.
        const float sideways = transform().inverseTransformDirection(playerRigid->velocity()).x;
        const glm::vec3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles({e.x, e.y, -0.5f * sideways});
    }
    targetPosition = hoodCam->transform().position();
    transform().setPosition(targetPosition);
    targetFieldOfView = fpsFOV;
}

}  // namespace game
