#pragma once
// A trigger volume along a road edge that keeps the player's car off the barrier: while
// the car is inside, it is pushed back towards the road (an acceleration, whatever its
// mass), its sideways motion is removed and it keeps only its pitching. Only objects
// tagged "Player" count; the protector neither ends the run nor changes the score.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
}

namespace game {

class BL_BarrierCollisionProtector : public engine::ComponentT<BL_BarrierCollisionProtector> {
public:
    enum class CollisionSide { Left = 0, Right = 1 };

    static constexpr float kPushAcceleration = 100.0f;  // m/s² along the car's local x
    static constexpr const char* kPlayerTag = "Player";

    CollisionSide collisionSide = CollisionSide::Left;  // the side of the road this barrier stands on
    engine::Handle<engine::RigidBody> playerRigid;      // the player's car body, found on first contact

    // The engine reports the first step of an overlap as an enter and only later ones as
    // stays: both push, so the car is held from the step it touches the volume.
    void onTriggerEnter(engine::Collider& other) override { protect(other); }
    void onTriggerStay(engine::Collider& other) override { protect(other); }

private:
    void protect(engine::Collider& other);
};

}  // namespace game
