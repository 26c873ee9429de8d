/*
 * Ties a collider component to the Bullet shape and object in its runtime state. onEnable() finds
 * the scene's physics world, builds the shape for the current scale and registers the collider;
 * onDisable() takes it out and frees the shape. Changes to a registered collider go through
 * shapeChanged(), which removes, rebuilds and adds it again; otherwise they are just stored for
 * the next build. Subclasses supply the shape and the closest point around their own center, and
 * the code here places them in the world.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics::toBt;
using physics::toGlm;

Collider::Collider() = default;
Collider::Collider(const Collider& other) = default;
// Objects normally leave the world through onDisable; this catches components freed without it.
Collider::~Collider() {
    if (runtime_->registered && runtime_->world) runtime_->world->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    // An unchanged flag returns early, which saves a removal, a rebuild and a new registration.
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

bool Collider::setMaterial(PhysicsMaterial material) {
    if (!std::isfinite(material.friction) || material.friction < 0.0f || !std::isfinite(material.bounciness) ||
        material.bounciness < 0.0f || material.bounciness > 1.0f) {
        log::error("Physics material '" + material.name + "' refused: friction must be >= 0 and bounciness 0..1");
        return false;
    }
    material_ = std::move(material);
    // Bullet lets both values change on a live object, so no rebuild is needed; without an object
    // they are only stored.
    if (btCollisionObject* o = runtime_->object.get()) {
        o->setFriction(material_.friction);
        o->setRestitution(material_.bounciness);
    }
    return true;
}

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(localCenter()); }
glm::quat Collider::worldRotation() const { return transform().rotation(); }

Bounds Collider::bounds() const {
    const btCollisionShape* s = runtime_->shape.get();
    // Without a registered shape the result is an empty box at the object's position, which leaves
    // out the collider's center offset.
    if (!s || !runtime_->registered) {
        const glm::vec3 p = transform().position();
        return {p, p};
    }
    btVector3 lo, hi;
    s->getAabb(toBt(worldCenter(), worldRotation()), lo, hi);
    return {toGlm(lo), toGlm(hi)};
}

// A body already recorded in the runtime state wins. Once a Bullet object exists its link is the
// answer, even when null; before that, the nearest active and enabled body is looked for from this
// object up through its parents.
RigidBody* Collider::attachedRigidbody() const {
    if (runtime_->body) return runtime_->body;
    if (runtime_->object) return runtime_->link.body;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

glm::vec3 Collider::closestPoint(const glm::vec3& p) const {
    if (!physics::finite(p)) {
        log::error("Collider::closestPoint on '" + name() + "' refused a non-finite point");
        return worldCenter();
    }
    const glm::quat r = worldRotation();
    const glm::vec3 c = worldCenter();
    // Undoes position and rotation but not scale, so the point stays in world lengths; the scale
    // is passed along for the subclass to size itself with.
    const glm::vec3 local = glm::inverse(r) * (p - c);
    return c + r * closestPointLocal(local, transform().lossyScale());
}

void Collider::buildShape() {
    runtime_->scale = transform().lossyScale();
    runtime_->shape = makeShape(runtime_->scale);
    // Lets code that gets a shape from Bullet find its way back to the collider.
    if (runtime_->shape) runtime_->shape->setUserPointer(this);
}

// Measures the built shape, so the scale is already included; without a shape the volume is 0.
float Collider::volume() const {
    const btCollisionShape* s = runtime_->shape.get();
    if (!s) return 0.0f;
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(s)->getRadius();
            return 4.0f / 3.0f * math::kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The x and z capsules derive from btCapsuleShape and report the same type, so one
            // case covers all three axes. Radius 0.5 with a straight part of 1 gives about 1.31.
            const auto* c = static_cast<const btCapsuleShape*>(s);
            const float r = c->getRadius(), h = 2.0f * c->getHalfHeight();
            return math::kPi * r * r * (h + 4.0f / 3.0f * r);
        }
        default: {
            // Other shapes count as their bounding box, an upper estimate.
            btVector3 lo, hi;
            s->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 d = hi - lo;
            return d.x() * d.y() * d.z();
        }
    }
}

void Collider::onEnable() {
    runtime_->world = &scene().module<PhysicsWorld>();
    buildShape();
    runtime_->world->addCollider(*this);
}

void Collider::onDisable() {
    // Removal comes first because Bullet's objects point at the shape without owning it.
    if (runtime_->world) runtime_->world->removeCollider(*this);
    runtime_->shape.reset();
}

void Collider::shapeChanged() {
    if (!runtime_->registered || !runtime_->world) return;
    PhysicsWorld* world = runtime_->world;
    world->removeCollider(*this);
    buildShape();
    world->addCollider(*this);
}

}  // namespace engine
