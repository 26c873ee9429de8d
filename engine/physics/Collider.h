#pragma once
// The base of every collider: a shape placed on its object, solid or a trigger, with a surface
// material. A collider belongs to the nearest rigid body on its object or an ancestor; all the
// solid colliders of one body form that body's compound shape. A collider without a rigid body
// is static geometry (it may still be moved through its transform, e.g. recycled road pieces).
// Triggers never push anything: they report overlaps through onTriggerEnter/Stay/Exit.
//
// Shapes take the object's scale when they are built (on enable and when a shape property
// changes); later scale changes are not followed.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class RigidBody;
class PhysicsWorld;
namespace physics {
class VehicleSolver;
}

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    // Negative or NaN friction and bounciness outside 0..1 are refused with one error line.
    bool setMaterial(PhysicsMaterial material);

    // World-space box around the shape (a zero box at the object while the collider is inactive).
    Bounds bounds() const;
    // The rigid body this collider moves with, or null for static geometry.
    RigidBody* attachedRigidbody() const;
    // The point of the shape closest to p (p itself when it is inside; for meshes the closest
    // point on the surface).
    glm::vec3 closestPoint(const glm::vec3& p) const;

    void onEnable() override;
    void onDisable() override;

protected:
    // The shape in collider space (origin at localCenter(), axes of the object), scaled.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    virtual glm::vec3 localCenter() const { return glm::vec3(0.0f); }
    // Closest point in collider space (unscaled origin at localCenter, scale applied by caller).
    virtual glm::vec3 closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const = 0;
    // A shape property changed: rebuild while live.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class physics::VehicleSolver;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // standalone (static or trigger) only
        physics::Link link;
        RigidBody* body = nullptr;  // the body whose compound holds the shape
        glm::vec3 scale{1.0f};      // scale baked into the shape
        std::uint64_t seenVersion = ~0ull;
        unsigned seenStamp = ~0u;  // compound children: relativeStamp() when last placed on the body
        bool pending = false;     // waiting to be placed in the world
        bool registered = false;  // known to the world (pending or placed)
        // Placement relative to the body's object, for compound children.
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Collider space in world coordinates.
    glm::vec3 worldCenter() const;
    glm::quat worldRotation() const;
    btCollisionShape* shape() { return runtime_->shape.get(); }
    void buildShape();
    float volume() const;

    bool trigger_ = false;
    PhysicsMaterial material_;
    physics::Fresh<Runtime> runtime_;
};

}  // namespace engine
