/*
 * Ties the fix to the component's life: awake registers it under its name, and start runs it once.
 * FixShake stops a run still in progress before starting another, so two runs never switch the
 * interpolation against each other.
 */
#include "game/vehicle/accessories/VX_HoodCamera.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

namespace game {

void VX_HoodCamera::awake() {
    onRoutine(kFixShakeRoutine, [this] { return FixShakeDelayed(); });
}

void VX_HoodCamera::start() { FixShake(); }

void VX_HoodCamera::FixShake() {
    stopRoutine(kFixShakeRoutine);
    startRoutine(kFixShakeRoutine);
}

engine::Routine VX_HoodCamera::FixShakeDelayed() {
    const engine::Handle<engine::RigidBody> body = getComponent<engine::RigidBody>();
    if (!body) co_return;
    co_await engine::nextPhysicsStep();
    // The handle is tested again after each wait, as the body may have gone meanwhile.
    if (!body) co_return;
    body->setInterpolation(engine::Interpolation::None);
    co_await engine::nextPhysicsStep();
    if (!body) co_return;
    body->setInterpolation(engine::Interpolation::Interpolate);
}

}  // namespace game
