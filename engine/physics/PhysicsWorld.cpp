#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerBoxes.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using physics::Link;
using physics::toBt;
using physics::toGlm;

namespace {

const Link* linkOf(const btCollisionObject* o) { return static_cast<const Link*>(o->getUserPointer()); }

// The collider behind a (possibly compound child) shape in a contact: the leaf shape carries
// its collider; triangles of a mesh do not, so their parent shape is asked.
const Collider* colliderOf(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (const void* p = w->getCollisionShape()->getUserPointer()) return static_cast<const Collider*>(p);
    return nullptr;
}

// Friction and bounciness of a contact: the averages of the two colliders' materials.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = colliderOf(w0);
    const Collider* b = colliderOf(w1);
    if (!a || !b) return false;
    cp.m_combinedFriction = 0.5f * (a->material().friction + b->material().friction);
    cp.m_combinedRestitution = 0.5f * (a->material().bounciness + b->material().bounciness);
    return true;
}

// Which pairs of collision objects are looked at: the layer matrix, nothing against its own
// body, triggers only where a body is involved, solid pairs only with a dynamic body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Link* a = linkOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Link* b = linkOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)  // plain Bullet objects (tools): Bullet's own group test
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        if (!physics::layersCollide(a->object->layer(), b->object->layer())) return false;
        if (a->body && a->body == b->body) return false;
        if (a->kind == Link::Kind::Trigger || b->kind == Link::Kind::Trigger) return a->body || b->body;
        const bool dynA = a->kind == Link::Kind::Body && !a->body->isKinematic();
        const bool dynB = b->kind == Link::Kind::Body && !b->body->isKinematic();
        return dynA || dynB;
    }
};

// The first solid thing a fast body's core sphere meets on its way through a step.
struct SweepGuard : btCollisionWorld::ClosestConvexResultCallback {
    SweepGuard(const RigidBody& body, const glm::vec3& motion)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), body(&body), motion(toBt(motion)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Link* other = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!other || other->kind == Link::Kind::Trigger || other->body == body) return false;
        return physics::layersCollide(body->object().layer(), other->object->layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0.0f) return m_closestHitFraction;  // moving away, or sliding along
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }

    const RigidBody* body;
    btVector3 motion;
};

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

btTransform objectPlacement(const Transform& t) { return physics::toBt(t.position(), t.rotation()); }

// Changes whenever the placement of a body's collider relative to the body may have changed:
// a local placement set between the collider and the body, or a scale set on the body or
// above it (offsets are kept in world units). Moving the body as a whole leaves it alone.
unsigned relativeStamp(const Transform& collider, const Transform& body) {
    unsigned stamp = 0;
    const Transform* t = &collider;
    for (; t && t != &body; t = t->parent()) stamp += t->localVersion();
    for (; t; t = t->parent()) stamp += t->scaleVersion();
    return stamp;
}

// A collider's placement in its body's frame: where it sits on the body, and turned how.
struct Offset {
    glm::vec3 position;
    glm::quat rotation;
};
Offset offsetOn(const Transform& body, const glm::vec3& center, const glm::quat& rotation) {
    const glm::quat inv = glm::inverse(body.rotation());
    return {inv * (center - body.position()), glm::normalize(inv * rotation)};
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneModule(scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      triggerBoxes_(std::make_unique<physics::TriggerBoxesCreateFunc>(
          config_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
          physics::ContactTracker::kTouchDistance)),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<physics::DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                             config_.get())),
      filter_(std::make_unique<PairFilter>()) {
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, triggerBoxes_.get());
    world_->setGravity(toBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
    // Boxes in the broadphase tree reach ahead of a moving object by half its size, so a car
    // is re-inserted (and its new pairs looked for) every few steps rather than every step.
    // Pairs are only candidates: what touches is still decided by the exact shapes.
    static_cast<btDbvtBroadphase*>(broadphase_.get())->m_prediction = 0.5f;
    gContactAddedCallback = combineMaterials;
    matrixVersion_ = physics::layerMatrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave with their objects, which go before their scene's modules; what is
    // still here belongs to objects kept across scene loads and moves to their new scene.
    contacts_.clear();
    migrate(true);
}

void PhysicsWorld::migrate(bool everything) {
    // Objects leave this scene only through a release; without a new one nothing moved away.
    if (!everything && scene().releases() == seenReleases_) return;
    seenReleases_ = scene().releases();
    Scene* here = &scene();
    auto away = [&](const Component& c) { return everything || &c.object().scene() != here; };
    std::vector<ConfigurableJoint*> joints;
    std::vector<WheelCollider*> wheels;
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    for (auto* list : {&joints_, &pendingJoints_})
        for (ConfigurableJoint* j : *list)
            if (away(*j)) joints.push_back(j);
    for (WheelCollider* w : wheels_)
        if (away(*w)) wheels.push_back(w);
    for (auto* list : {&standalone_, &pendingColliders_})
        for (Collider* c : *list)
            if (away(*c)) colliders.push_back(c);
    for (auto* list : {&bodies_, &pendingBodies_})
        for (RigidBody* b : *list) {
            if (!away(*b)) continue;
            bodies.push_back(b);
            for (Collider* c : b->runtime_->children) colliders.push_back(c);
        }
    if (joints.empty() && wheels.empty() && colliders.empty() && bodies.empty()) return;
    for (ConfigurableJoint* j : joints) removeJoint(*j);
    for (WheelCollider* w : wheels) removeWheel(*w);
    for (Collider* c : colliders) removeCollider(*c);
    for (RigidBody* b : bodies) removeBody(*b);
    // Join the world of the scene the object is in now (none for leftovers of this scene).
    auto target = [here](const Component& c) -> PhysicsWorld* {
        Scene& s = c.object().scene();
        return &s == here ? nullptr : &s.module<PhysicsWorld>();
    };
    for (RigidBody* b : bodies)
        if ((b->runtime_->world = target(*b))) b->runtime_->world->addBody(*b);
    for (Collider* c : colliders)
        if ((c->runtime_->world = target(*c))) c->runtime_->world->addCollider(*c);
    for (WheelCollider* w : wheels)
        if ((w->runtime_->world = target(*w))) w->runtime_->world->addWheel(*w);
    for (ConfigurableJoint* j : joints)
        if ((j->runtime_->world = target(*j))) j->runtime_->world->addJoint(*j);
}

bool PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!physics::finite(g)) {
        log::error("PhysicsWorld gravity refused: not finite");
        return false;
    }
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (RigidBody* b : bodies_)
        if (!b->useGravity()) b->bullet()->setGravity(btVector3(0, 0, 0));
    return true;
}

size_t PhysicsWorld::colliderCount() const {
    size_t n = standalone_.size();
    for (const RigidBody* b : bodies_) n += b->runtime_->children.size();
    return n;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addBody(RigidBody& body) {
    auto& rt = *body.runtime_;
    if (rt.registered) return;
    rt.registered = true;
    rt.pending = true;
    pendingBodies_.push_back(&body);
}

void PhysicsWorld::removeBody(RigidBody& body) {
    auto& rt = *body.runtime_;
    if (!rt.registered) return;
    rt.registered = false;
    if (rt.pending) {
        rt.pending = false;
        eraseValue(pendingBodies_, &body);
        return;
    }
    unplaceBody(body);
}

void PhysicsWorld::addCollider(Collider& c) {
    auto& rt = *c.runtime_;
    if (rt.registered) return;
    rt.registered = true;
    rt.pending = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto& rt = *c.runtime_;
    if (!rt.registered) return;
    rt.registered = false;
    if (rt.pending) {
        rt.pending = false;
        eraseValue(pendingColliders_, &c);
        return;
    }
    unplace(c);
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
    w.attachPending_.value = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    eraseValue(wheels_, &w);
    if (RigidBody* b = w.body_.value) {
        eraseValue(b->runtime_->wheels, &w);
        if (b->runtime_->wheels.empty()) eraseValue(vehicles_, b);
    }
    w.body_.value = nullptr;
    w.attachPending_.value = false;
}

void PhysicsWorld::addJoint(ConfigurableJoint& j) {
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end())
        pendingJoints_.push_back(&j);
}

void PhysicsWorld::removeJoint(ConfigurableJoint& j) {
    eraseValue(pendingJoints_, &j);
    eraseValue(joints_, &j);
    j.release();
}

// ---------------------------------------------------------------- placement

RigidBody* PhysicsWorld::resolveBody(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>(); b && b->runtime_->registered && b->live()) return b;
    return nullptr;
}

void PhysicsWorld::flush() {
    if (pendingBodies_.empty() && pendingColliders_.empty() && pendingJoints_.empty() &&
        std::none_of(wheels_.begin(), wheels_.end(), [](const WheelCollider* w) { return w->attachPending_.value; }))
        return;
    auto bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (RigidBody* b : bodies)
        if (b->runtime_->pending) placeBody(*b);
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    std::vector<RigidBody*> touched;
    for (Collider* c : colliders)
        if (c->runtime_->pending) {
            place(*c);
            if (RigidBody* b = c->runtime_->body; b && std::find(touched.begin(), touched.end(), b) == touched.end())
                touched.push_back(b);
        }
    for (RigidBody* b : touched) b->rebuildShape();
    for (WheelCollider* w : wheels_)
        if (w->attachPending_.value) {
            w->attachPending_.value = false;
            if (RigidBody* b = w->findBody()) {
                w->body_.value = b;
                b->runtime_->wheels.push_back(w);
                if (std::find(vehicles_.begin(), vehicles_.end(), b) == vehicles_.end()) vehicles_.push_back(b);
            }
        }
    auto joints = std::move(pendingJoints_);
    pendingJoints_.clear();
    for (ConfigurableJoint* j : joints) {
        if (j->build(*this))
            joints_.push_back(j);
        else
            pendingJoints_.push_back(j);  // waits for its bodies
    }
    aabbs_ = AabbState::AllStale;
}

void PhysicsWorld::placeBody(RigidBody& body) {
    auto& rt = *body.runtime_;
    rt.pending = false;
    rt.link = Link{Link::Kind::Body, nullptr, &body, &body.object()};
    rt.compound = std::make_unique<btCompoundShape>();
    rt.empty = std::make_unique<btEmptyShape>();
    rt.appliedCom = body.com_;
    btRigidBody::btRigidBodyConstructionInfo info(body.kinematic_ ? 0.0f : body.mass_, nullptr, rt.empty.get(),
                                                  toBt(body.inertia_));
    rt.body = std::make_unique<btRigidBody>(info);
    btRigidBody* b = rt.body.get();
    b->setUserPointer(&rt.link);
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                         (body.kinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    const btTransform placed =
        objectPlacement(body.transform()) * btTransform(btQuaternion::getIdentity(), toBt(rt.appliedCom));
    b->setWorldTransform(placed);
    b->setInterpolationWorldTransform(placed);
    world_->addRigidBody(b, -1, -1);
    b->setLinearVelocity(toBt(body.initialVelocity_));
    b->setAngularVelocity(toBt(body.initialAngularVelocity_));
    rt.seenVersion = body.transform().version();
    if (rt.moveTo) movesPending_ = true;  // asked for before the body joined
    bodies_.push_back(&body);
    reattachHierarchy(body);
    body.rebuildShape();
    // Wheels below this body (or that had no body) look again.
    for (WheelCollider* w : wheels_)
        if (!w->body_.value || w->transform().isChildOf(body.transform())) {
            if (w->body_.value && w->body_.value != &body) {
                eraseValue(w->body_.value->runtime_->wheels, w);
                if (w->body_.value->runtime_->wheels.empty()) eraseValue(vehicles_, w->body_.value);
                w->body_.value = nullptr;
            }
            if (!w->body_.value) w->attachPending_.value = true;
        }
}

void PhysicsWorld::reattachHierarchy(RigidBody& body) {
    // Colliders below the new body that were static or belonged to an outer body move to it.
    std::vector<Collider*> below;
    body.object().getComponentsInChildren(below);
    std::vector<RigidBody*> touched;
    for (Collider* c : below) {
        auto& crt = *c->runtime_;
        if (!crt.registered || crt.pending || resolveBody(*c) != &body) continue;
        if (crt.body == &body || (crt.object && crt.link.body == &body)) continue;
        RigidBody* old = crt.body;
        unplace(*c);
        if (old && std::find(touched.begin(), touched.end(), old) == touched.end()) touched.push_back(old);
        place(*c);
    }
    for (RigidBody* b : touched) b->rebuildShape();
}

void PhysicsWorld::place(Collider& c) {
    auto& rt = *c.runtime_;
    rt.pending = false;
    if (!rt.shape) return;  // nothing to collide with (e.g. a mesh collider without a mesh)
    RigidBody* body = resolveBody(c);
    if (!c.isTrigger() && body) {
        if (rt.shape->isConcave() && !body->isKinematic()) {
            log::error("MeshCollider '" + c.name() + "' on a moving rigid body must be convex; it is left out");
            return;
        }
        const Transform& bt = body->transform();
        const Offset on = offsetOn(bt, c.worldCenter(), c.worldRotation());
        rt.localPosition = on.position;
        rt.localRotation = on.rotation;
        rt.body = body;
        rt.seenVersion = c.transform().version();
        rt.seenStamp = relativeStamp(c.transform(), bt);
        body->runtime_->children.push_back(&c);
        return;  // the caller rebuilds the body's compound
    }
    rt.link =
        Link{c.isTrigger() ? Link::Kind::Trigger : Link::Kind::Static, &c, c.isTrigger() ? body : nullptr, &c.object()};
    rt.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = rt.object.get();
    o->setCollisionShape(rt.shape.get());
    o->setUserPointer(&rt.link);
    o->setFriction(c.material().friction);
    o->setRestitution(c.material().bounciness);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setWorldTransform(toBt(c.worldCenter(), c.worldRotation()));
    world_->addCollisionObject(o, -1, -1);
    // Static geometry sleeps (its box is refreshed when it is moved); triggers riding on a body
    // move every step and stay awake.
    o->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    rt.seenVersion = c.transform().version();
    standalone_.push_back(&c);
    if (body)
        riders_.push_back({{&c.transform(), &c, rt.seenVersion}});
    else
        statics_.push_back({&c.transform(), &c, rt.seenVersion});
}

void PhysicsWorld::unplace(Collider& c) {
    auto& rt = *c.runtime_;
    if (rt.object) {
        contacts_.forget(rt.object.get());
        world_->removeCollisionObject(rt.object.get());
        rt.object.reset();
        eraseValue(standalone_, &c);
        std::erase_if(statics_, [&c](const Watched& w) { return w.collider == &c; });
        std::erase_if(riders_, [&c](const Rider& r) { return r.collider == &c; });
    }
    if (RigidBody* b = rt.body) {
        contacts_.forget(&c);
        rt.body = nullptr;
        eraseValue(b->runtime_->children, &c);
        // The compound must not keep pointing at this collider's shape.
        if (b->runtime_->registered) b->rebuildShape();
    }
}

void PhysicsWorld::unplaceBody(RigidBody& body) {
    auto& rt = *body.runtime_;
    btRigidBody* b = rt.body.get();
    if (!b) return;
    // Joints on this body let go first: their constraints point at it.
    for (size_t i = 0; i < joints_.size();)
        if (joints_[i]->uses(body)) {
            joints_[i]->release();
            pendingJoints_.push_back(joints_[i]);
            joints_.erase(joints_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    contacts_.forget(b);
    // Keep the motion for a later re-enable.
    body.initialVelocity_ = toGlm(b->getLinearVelocity());
    body.initialAngularVelocity_ = toGlm(b->getAngularVelocity());
    world_->removeRigidBody(b);
    eraseValue(bodies_, &body);
    eraseValue(vehicles_, &body);
    for (WheelCollider* w : rt.wheels) {
        w->body_.value = nullptr;
        w->attachPending_.value = true;
    }
    rt.wheels.clear();
    // Its colliders fall back to an outer body or to static geometry at the next sync.
    for (Collider* c : rt.children) {
        c->runtime_->body = nullptr;
        if (c->runtime_->registered) {
            c->runtime_->pending = true;
            pendingColliders_.push_back(c);
        }
    }
    rt.children.clear();
    // Triggers riding on it ride on something else (or nothing) from the next sync.
    std::vector<Collider*> riders;
    for (Collider* c : standalone_)
        if (c->runtime_->link.body == &body) riders.push_back(c);
    for (Collider* c : riders) {
        unplace(*c);
        c->runtime_->pending = true;
        pendingColliders_.push_back(c);
    }
    rt.body.reset();
    rt.compound.reset();
    rt.empty.reset();
}

void PhysicsWorld::readdBody(RigidBody& body) {
    btRigidBody* b = body.bullet();
    if (!b) return;
    world_->removeRigidBody(b);
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    body.refreshMassProperties();
    world_->addRigidBody(b, -1, -1);
    body.applyFlags();
    b->activate(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::sync(bool withTriggers) {
    migrate(false);
    flush();
    if (!stepping_ && transformsMayHaveMoved()) syncTransforms();
    if (!stepping_ && withTriggers) syncRiders(true);
    updateAabbs();
}

bool PhysicsWorld::transformsMayHaveMoved() const {
    return movesPending_ || scene().placementChanges() != seenPlacementChanges_;
}

void PhysicsWorld::updateAabbs() {
    switch (aabbs_) {
        case AabbState::Current: break;
        case AabbState::BodiesMoved:
            // The step moved only the awake bodies; everything synced since then was updated
            // one by one. The same objects Bullet's own pass would visit that can have moved.
            for (RigidBody* body : bodies_)
                if (body->bullet()->isActive()) refreshSteppedBox(*body->bullet());
            break;
        case AabbState::AllStale: world_->updateAabbs(); break;
    }
    aabbs_ = AabbState::Current;
}

// Bullet's own box refresh joins the boxes at a body's placement and at its interpolation
// placement; right after a step the two are the same, so one box is worked out and set as
// Bullet would set it (widened by the contact threshold). Anything else takes Bullet's path.
void PhysicsWorld::refreshSteppedBox(btRigidBody& body) {
    const btTransform& at = body.getWorldTransform();
    if (!(body.getInterpolationWorldTransform() == at)) {
        world_->updateSingleAabb(&body);
        return;
    }
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(at, lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!((hi - lo).length2() < btScalar(1e12))) {  // a runaway body: Bullet takes it out
        world_->updateSingleAabb(&body);
        return;
    }
    // Queries walk the tree's leaf boxes, which Bullet widens ahead of a moving body. While the
    // new box lies within its leaf, the tree would not change, and the next step sets the box
    // again before pairs are looked for.
    const auto* proxy = static_cast<const btDbvtProxy*>(body.getBroadphaseHandle());
    if (proxy && proxy->leaf && proxy->stage != btDbvtBroadphase::STAGECOUNT &&
        proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)))
        return;
    broadphase_->setAabb(body.getBroadphaseHandle(), lo, hi, dispatcher_.get());
}

void PhysicsWorld::refilter() {
    // Pairs are filtered when they form; re-adding every object forms them again.
    for (RigidBody* b : bodies_) {
        world_->removeRigidBody(b->bullet());
        world_->addRigidBody(b->bullet(), -1, -1);
        b->applyFlags();
    }
    for (Collider* c : standalone_) {
        btCollisionObject* o = c->runtime_->object.get();
        const int state = o->getActivationState();
        world_->removeCollisionObject(o);
        world_->addCollisionObject(o, -1, -1);
        o->forceActivationState(state);
    }
    matrixVersion_ = physics::layerMatrixVersion();
}

void PhysicsWorld::syncStandalone(Collider& c, bool box) {
    auto& rt = *c.runtime_;
    rt.seenVersion = c.transform().version();
    rt.object->setWorldTransform(toBt(c.worldCenter(), c.worldRotation()));
    if (box) world_->updateSingleAabb(rt.object.get());
}

// Triggers riding on bodies never sleep, so the Bullet step refreshes their boxes itself;
// before a step only their placement is needed (boxes false), a query counting triggers
// needs both.
void PhysicsWorld::syncRiders(bool boxes) {
    for (Rider& r : riders_)
        if (r.transform->version() != r.seenVersion) syncRider(r, boxes);
}

// The body's own placement is current here (bodies are synced first), so a rider whose offset
// still holds is placed from it; otherwise the offset is taken again from the full hierarchy.
void PhysicsWorld::syncRider(Rider& r, bool box) {
    Collider& c = *r.collider;
    auto& rt = *c.runtime_;
    const RigidBody* body = rt.link.body;
    const Transform& own = *r.transform;
    rt.seenVersion = own.version();
    r.seenVersion = rt.seenVersion;
    glm::vec3 center;
    glm::quat rotation;
    const unsigned stamp = body ? relativeStamp(own, body->transform()) : ~0u;
    if (body && stamp == r.seenStamp) {
        const Transform& bt = body->transform();
        const glm::quat turn = bt.rotation();
        center = bt.position() + turn * r.offset;
        rotation = glm::normalize(turn * r.turn);
    } else {
        center = c.worldCenter();
        rotation = c.worldRotation();
        if (body) {
            const Offset on = offsetOn(body->transform(), center, rotation);
            r.offset = on.position;
            r.turn = on.rotation;
            r.seenStamp = stamp;
        }
    }
    rt.object->setWorldTransform(toBt(center, rotation));
    if (box) world_->updateSingleAabb(rt.object.get());
}

void PhysicsWorld::syncTransforms() {
    // Counted before the pass: placements it sets itself (scripted moves) are looked at again.
    seenPlacementChanges_ = scene().placementChanges();
    movesPending_ = false;
    for (RigidBody* body : bodies_) {
        auto& rt = *body->runtime_;
        btRigidBody* b = rt.body.get();
        Transform& t = body->transform();
        if (rt.moveTo) {
            // Scripted motion: a kinematic body keeps its previous placement as Bullet's
            // interpolation source, so Bullet derives the velocity of the move.
            rt.moveTo = false;
            t.setPositionAndRotation(rt.movePosition, rt.moveRotation);
            rt.seenVersion = t.version();
            const btTransform placed =
                objectPlacement(t) * btTransform(btQuaternion::getIdentity(), toBt(rt.appliedCom));
            b->setWorldTransform(placed);
            if (!body->kinematic_) {
                b->setInterpolationWorldTransform(placed);
                b->activate(true);
            }
            b->updateInertiaTensor();
            world_->updateSingleAabb(b);
        } else if (t.version() != rt.seenVersion) {
            rt.seenVersion = t.version();
            const btTransform placed =
                objectPlacement(t) * btTransform(btQuaternion::getIdentity(), toBt(rt.appliedCom));
            b->setWorldTransform(placed);
            b->setInterpolationWorldTransform(placed);
            b->updateInertiaTensor();
            if (!body->kinematic_) b->activate(true);
            world_->updateSingleAabb(b);
        }
        // Colliders on child objects may have been moved relative to the body.
        bool moved = false;
        for (Collider* c : rt.children) {
            auto& crt = *c->runtime_;
            if (&c->object() == &body->object() || c->transform().version() == crt.seenVersion) continue;
            crt.seenVersion = c->transform().version();
            // Only the body moved: the collider sits where it sat on it.
            const unsigned stamp = relativeStamp(c->transform(), t);
            if (stamp == crt.seenStamp) continue;
            crt.seenStamp = stamp;
            const auto [p, q] = offsetOn(t, c->worldCenter(), c->worldRotation());
            if (glm::all(glm::lessThan(glm::abs(p - crt.localPosition), glm::vec3(1e-5f))) &&
                std::abs(glm::dot(q, crt.localRotation)) > 1.0f - 1e-9f)
                continue;
            crt.localPosition = p;
            crt.localRotation = q;
            moved = true;
        }
        if (moved) body->refreshMassProperties();
    }
    // Riders are synced on their own (syncRiders). Static colliders mostly sit side by side
    // under a few parents, so the parent's version is worked out once per run of siblings.
    const Transform* lastParent = nullptr;
    std::uint64_t parentVersion = 0;
    for (Watched& w : statics_) {
        const Transform* parent = w.transform->parent();
        if (parent != lastParent) {
            lastParent = parent;
            parentVersion = parent ? parent->version() : 0;
        }
        if (std::max(w.transform->ownStamp(), parentVersion) != w.seenVersion) {
            syncStandalone(*w.collider);
            w.seenVersion = w.collider->runtime_->seenVersion;
        }
    }
}

void PhysicsWorld::physicsStep(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    migrate(false);
    flush();
    if (matrixVersion_ != physics::layerMatrixVersion()) refilter();
    if (transformsMayHaveMoved()) syncTransforms();
    syncRiders(false);
    // Drag, the angular speed limit, and the velocities callbacks report as impact speeds.
    for (RigidBody* body : bodies_) {
        btRigidBody* b = body->bullet();
        auto& rt = *body->runtime_;
        // Vehicles keep Bullet's implicit gyroscopic term, which their handling was tuned
        // with. Other bodies (traffic the game pulls along, loose props) go without: it was
        // one of the dearest parts of each body's step, for a spin effect nobody would see.
        const int gyroscopic = rt.wheels.empty() ? 0 : BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        if ((b->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != gyroscopic)
            b->setFlags((b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | gyroscopic);
        if (!body->kinematic_ && b->isActive()) {
            btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
            if (body->drag_ > 0.0f) v *= 1.0f / (1.0f + body->drag_ * dt);
            if (body->angularDrag_ > 0.0f) w *= 1.0f / (1.0f + body->angularDrag_ * dt);
            const float wl = w.length();
            if (wl > body->maxAngularVelocity_) w *= body->maxAngularVelocity_ / wl;
            b->setLinearVelocity(v);
            b->setAngularVelocity(w);
        }
        rt.preVelocity = toGlm(b->getLinearVelocity());
        rt.preAngularVelocity = toGlm(b->getAngularVelocity());
        rt.preCenter = toGlm(b->getCenterOfMassPosition());
        rt.preRotation = toGlm(b->getOrientation());
    }
    for (ConfigurableJoint* j : joints_) j->refreshFrames();
    updateAabbs();
    stepping_ = true;
    runWheels(dt);
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    rebuildStillTree();
    writeBack();
    stepping_ = false;
    if (aabbs_ == AabbState::Current) aabbs_ = AabbState::BodiesMoved;
    contacts_.collect(*dispatcher_);
    contacts_.dispatch();
}

// Bullet keeps what has not moved for a few steps in a second tree, which it only mends a
// few nodes at a time as recycled road sections drop into it. The wheel and query rays walk
// that tree every step, and a tree grown one insertion at a time made them visit about half
// again as many nodes. So whenever objects have just joined it, the tree is built afresh
// from the top (small groups of 8 are paired bottom-up, which keeps the rebuild cheap).
void PhysicsWorld::rebuildStillTree() {
    auto& bp = static_cast<btDbvtBroadphase&>(*broadphase_);
    if (bp.m_fixedleft <= 0) return;
    bp.m_sets[1].optimizeTopDown(8);
    bp.m_fixedleft = 0;  // nothing left for Bullet's own step-by-step mending
}

void PhysicsWorld::runWheels(float dt) {
    for (RigidBody* body : vehicles_) physics::VehicleSolver::step(*this, *body, body->runtime_->wheels, dt);
}

void PhysicsWorld::sweepFastBodies() {
    for (RigidBody* body : bodies_) {
        auto& rt = *body->runtime_;
        btRigidBody* b = body->bullet();
        if (rt.sweepThreshold <= 0.0f || body->kinematic_ || !b->isActive()) continue;
        const glm::vec3 from = rt.preCenter + rt.preRotation * rt.sweepCenter;
        const btTransform& now = b->getWorldTransform();
        const glm::vec3 to = toGlm(now * toBt(rt.sweepCenter));
        const glm::vec3 motion = to - from;
        if (glm::dot(motion, motion) <= rt.sweepThreshold * rt.sweepThreshold) continue;
        SweepGuard sweep(*body, motion);
        btSphereShape sphere(rt.sweepRadius);
        world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(from)),
                                btTransform(btQuaternion::getIdentity(), toBt(to)), sweep, 0.0f);
        if (!sweep.hasHit()) continue;
        // Back to where the core sphere first touched; the next step's contacts take it from there.
        btTransform placed = now;
        placed.setOrigin(now.getOrigin() + toBt(motion * (sweep.m_closestHitFraction - 1.0f)));
        b->setWorldTransform(placed);
        b->setInterpolationWorldTransform(placed);
        world_->updateSingleAabb(b);
    }
}

void PhysicsWorld::writeBack() {
    sweepFastBodies();
    for (RigidBody* body : bodies_) {
        btRigidBody* b = body->bullet();
        if (body->kinematic_ || !b->isActive()) continue;
        btVector3 w = b->getAngularVelocity();
        const float wl = w.length();
        if (wl > body->maxAngularVelocity_) b->setAngularVelocity(w * (body->maxAngularVelocity_ / wl));
        const btTransform obj =
            b->getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-body->runtime_->appliedCom));
        body->transform().setPositionAndRotation(toGlm(obj.getOrigin()), toGlm(obj.getRotation()));
    }
    // Versions are read after every write: moving a parent body moves its child bodies' objects.
    for (RigidBody* body : bodies_) body->runtime_->seenVersion = body->transform().version();
}

}  // namespace engine
