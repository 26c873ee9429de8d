#pragma once
// The physics of one scene: a Bullet world with gravity (0, -9.81, 0), created on first use
// through scene.module<PhysicsWorld>() and stepped once per engine physics step with exactly
// one Bullet step of that length (no extra Bullet sub-steps). The same inputs give the same
// results.
//
// One step, in order:
//   1. bodies and colliders enabled since the last step join the world;
//   2. transforms moved by game code are copied into bodies and static colliders (teleports),
//      drag and the angular speed limit are applied;
//   3. the wheel colliders of every car apply their suspension and tyre impulses;
//   4. the Bullet step;
//   5. bodies write their placement into their transforms;
//   6. contact and trigger callbacks are sent.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneModule.h"
#include "engine/physics/ContactTracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;
struct btOverlapFilterCallback;
namespace engine::physics {
class TriggerBoxesCreateFunc;
}

namespace engine {

class Collider;
class RigidBody;
class Transform;
class WheelCollider;
class ConfigurableJoint;
struct RaycastHit;

class PhysicsWorld : public SceneModule {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void physicsStep(float dt) override;

    glm::vec3 gravity() const { return gravity_; }
    bool setGravity(const glm::vec3& g);  // NaN refused with one error line

    // Brings pending additions, teleports and bounding boxes up to date; queries call it.
    // Triggers riding on bodies move every step; a query that ignores triggers leaves them
    // where the last step put them in Bullet (withTriggers false), the step brings them along.
    void sync(bool withTriggers = true);

    std::uint64_t stepCount() const { return steps_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const;
    size_t contactPairCount() const { return contacts_.pairCount(); }

    // Bullet's world itself, for tools and benchmarks that compare against Bullet's own parts.
    btDiscreteDynamicsWorld& bullet() { return *world_; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;
    friend class ConfigurableJoint;
    friend struct QueryAccess;

    // Component registration. Additions wait for the next sync; removals are immediate.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void addJoint(ConfigurableJoint& joint);
    void removeJoint(ConfigurableJoint& joint);

    // Moves components whose objects now belong to another scene over to that scene's world
    // (all of them when this world goes away).
    void migrate(bool everything);
    void flush();
    void place(Collider& c);
    void unplace(Collider& c);
    void placeBody(RigidBody& b);
    void unplaceBody(RigidBody& b);
    void readdBody(RigidBody& b);  // after a change of kind (kinematic) or shape
    void syncTransforms();
    bool transformsMayHaveMoved() const;
    void syncStandalone(Collider& c, bool box = true);
    struct Rider;
    void syncRider(Rider& r, bool box);
    void syncRiders(bool boxes);
    void rebuildStillTree();
    void sweepFastBodies();
    void writeBack();
    void runWheels(float dt);
    void refilter();
    void updateAabbs();
    void refreshSteppedBox(btRigidBody& body);
    void reattachHierarchy(RigidBody& body);
    RigidBody* resolveBody(const Collider& c) const;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<physics::TriggerBoxesCreateFunc> triggerBoxes_;  // box triggers: overlap tests only
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<RigidBody*> bodies_;     // placed bodies, in order of placement
    std::vector<Collider*> standalone_;  // placed static colliders and triggers
    // The standalone colliders again, as looked at between steps: static ones, and triggers
    // riding on a body (synced on their own). Each entry keeps what the check reads, so the
    // pass over hundreds of road and roadside colliders touches little memory.
    struct Watched {
        const Transform* transform;
        Collider* collider;
        std::uint64_t seenVersion;
    };
    // A trigger riding on a body keeps its placement in the body's frame, so following the
    // body is one composition with the body's placement instead of a walk down its own
    // hierarchy; the offset is taken again when something between the two changes.
    struct Rider : Watched {
        unsigned seenStamp = ~0u;  // relativeStamp() when the offset below was taken
        glm::vec3 offset{0.0f};
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Watched> statics_;
    std::vector<Rider> riders_;
    std::vector<RigidBody*> pendingBodies_;
    std::vector<Collider*> pendingColliders_;
    std::vector<RigidBody*> vehicles_;  // placed bodies that have wheels
    std::vector<WheelCollider*> wheels_;
    std::vector<ConfigurableJoint*> joints_;
    std::vector<ConfigurableJoint*> pendingJoints_;
    physics::ContactTracker contacts_;
    std::uint64_t steps_ = 0;
    std::uint64_t matrixVersion_ = 0;
    std::uint64_t seenReleases_ = 0;          // the scene's releases() when last migrated
    std::uint64_t seenPlacementChanges_ = ~0ull;  // its placementChanges() when last synced
    bool movesPending_ = false;               // a body's movePosition/moveRotation waits
    // What the broadphase boxes lag behind: nothing, the bodies the last step moved, or
    // objects added since (whose boxes Bullet has not measured with the world yet).
    enum class AabbState { Current, BodiesMoved, AllStale };
    AabbState aabbs_ = AabbState::AllStale;
    bool stepping_ = false;
};

}  // namespace engine
