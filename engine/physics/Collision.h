#pragma once
// What a contact callback receives. A Collision is always written from the point of view of
// the receiving object: `collider`, `rigidbody` and `object` describe the other side.
//
// Contact callbacks run after the world step, on the main thread, per pair of colliders (two
// compound bodies touching with two children each may form several pairs; the bodies' objects
// hear every one). Enter comes once when two colliders start touching, stay on every physics
// step while they touch (with a fresh list of contact points; not while both sides sleep),
// exit once when they part. Triggers follow the same rhythm. When one side is destroyed or disabled while
// touching, the other side still gets its exit at the next physics step; the fields that
// described a destroyed side are then null.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while the surfaces overlap
};

struct Collision {
    Collider* collider = nullptr;    // the other collider (the one of the first contact point)
    RigidBody* rigidbody = nullptr;  // the other collider's rigid body, null for static geometry
    SceneObject* object = nullptr;   // the other rigid body's object, or the other collider's
    // Velocity of the other side minus velocity of this side at the contact, in m/s. On enter it
    // is the velocity just before the impact, so its length is the closing speed.
    glm::vec3 relativeVelocity{0.0f};
    // Sum of the contact impulses the solver applied this step to this side (N s).
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
