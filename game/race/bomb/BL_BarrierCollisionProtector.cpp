#include "game/race/bomb/BL_BarrierCollisionProtector.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

void BL_BarrierCollisionProtector::protect(engine::Collider& other) {
    if (!other.object().compareTag(kPlayerTag)) return;
    if (!playerRigid)
        if (auto* car = other.object().getComponentInParent<VX_CarControllerV3>(true))
            playerRigid = car->getComponent<engine::RigidBody>();
    engine::RigidBody* body = playerRigid.get();
    if (!body) return;

    // Back towards the road: to the car's left off the right-hand barrier, to its right off the left one.
    const float side = collisionSide == CollisionSide::Right ? -1.0f : 1.0f;
    body->addRelativeForce({side * kPushAcceleration, 0.0f, 0.0f}, engine::ForceMode::Acceleration);
    const glm::vec3 v = body->velocity();
    body->setVelocity({0.0f, v.y, v.z});
    body->setAngularVelocity({body->angularVelocity().x, 0.0f, 0.0f});
}

}  // namespace game
