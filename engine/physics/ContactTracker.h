#pragma once
// Follows which pairs of colliders touch from one world step to the next and turns the
// changes into enter, stay and exit callbacks. Collecting reads Bullet's contact manifolds
// after the step; dispatching calls the components afterwards, never from inside Bullet.
//
// Pairs are per collider: two compound bodies touching with two children each can form up to
// four pairs, and each pair's callbacks go to its colliders' objects and their bodies'.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLink.h"

class btDispatcher;
class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;

namespace physics {

class ContactTracker {
public:
    // Points closer than this count as touching.
    static constexpr float kTouchDistance = 0.01f;

    // Reads the manifolds after a world step.
    void collect(btDispatcher& dispatcher);
    // Calls this step's callbacks (exits of removed colliders first).
    void dispatch();
    // The collision object, or one collider, leaves the world: its pairs end with an exit at
    // the next dispatch.
    void forget(const btCollisionObject* object);
    void forget(const Collider* collider);
    // Drops every pair without callbacks (the world is going away).
    void clear();
    size_t pairCount() const { return pairs_.size(); }

    // The collider behind a contact on one side: a compound child by index, or the object's.
    static Collider* colliderAt(const Link& link, int index);
    static glm::vec3 preStepVelocity(const RigidBody& body, const glm::vec3& point);

private:
    struct Point {
        glm::vec3 point;
        glm::vec3 normalOnA;  // from B towards A
        float separation;
        float impulse;
    };
    struct Pair {
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        const Collider* keyA = nullptr;
        const Collider* keyB = nullptr;
        Handle<Collider> colliderA, colliderB;
        Handle<RigidBody> bodyA, bodyB;
        bool trigger = false;
        bool touched = false;
        bool fresh = true;
        bool awake = true;
        bool dead = false;                 // removed; erased once the dispatch loop is over
        glm::vec3 relativeVelocity{0.0f};  // B minus A, at the first contact, before the step
        std::vector<Point> points;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        const Collider* a;
        const Collider* b;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static Key key(const Collider* a, const Collider* b);

    template <class Match>
    void forgetWhere(Match&& match);
    void compact();
    void send(const Pair& pair, Phase phase);

    std::vector<Pair> pairs_;
    std::unordered_map<Key, size_t, KeyHash> index_;
    std::vector<Pair> exits_;  // pairs ended by removal, waiting for the next dispatch
    bool dispatching_ = false;
};

}  // namespace physics
}  // namespace engine
