/*
 * Keeps a body's settings in plain fields and pushes them into a Bullet body once one exists;
 * until then setters only store and velocity reads return the initial values. Settings that affect
 * mass or shape go through refreshMassProperties, which places the centre of mass, picks the
 * collision shape, sets mass and inertia and ends in applyFlags. Bullet's body frame sits at the
 * centre of mass rather than at the object's origin, so child placements subtract com_. Motion
 * calls first run ensureLive so that a pending body is created, then check live() again. Requests
 * from movePosition and moveRotation are only recorded here, for the physics world to carry out.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::finite;
using physics::toBt;
using physics::toGlm;

namespace {
// Returns false so that a setter can log and fail in one return statement; the void force methods
// ignore the result.
bool refuse(const RigidBody& b, const char* what) {
    log::error(std::string("RigidBody '") + b.name() + "': " + what + " refused");
    return false;
}
// Builds a per-axis multiplier: freezing only Y gives (1, 0, 1), which cancels the Y part of what
// it multiplies.
btVector3 factor(bool frozenX, bool frozenY, bool frozenZ) {
    return {frozenX ? 0.0f : 1.0f, frozenY ? 0.0f : 1.0f, frozenZ ? 0.0f : 1.0f};
}
// World inertia tensor times v (R I R^T v).
glm::vec3 inertiaTimes(const glm::quat& r, const glm::vec3& moments, const glm::vec3& v) {
    // The vector is taken into the body's axes, scaled by the principal moments and turned back.
    // With a 90 degree turn about Z and moments (1, 2, 3), v = (1, 0, 0) becomes (0, -1, 0), then
    // (0, -2, 0), then (2, 0, 0).
    return r * (moments * (glm::inverse(r) * v));
}
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::RigidBody(const RigidBody& other) = default;
// The world holds a reference to a registered body, so it is taken out here, while runtime_ and
// the Bullet objects in it still exist.
RigidBody::~RigidBody() {
    if (runtime_->registered && runtime_->world) runtime_->world->removeBody(*this);
}

// ---------------------------------------------------------------- settings

bool RigidBody::setMass(float kg) {
    // The isfinite test is needed beside the comparison because NaN <= 0 is false and would pass.
    if (!std::isfinite(kg) || kg <= 0.0f) return refuse(*this, "mass (must be finite and > 0)");
    mass_ = kg;
    // An automatic inertia scales with the mass, so the whole refresh runs: doubling the mass
    // doubles the tensor, while one given through setInertiaTensor stays as it is.
    if (live()) refreshMassProperties();
    return true;
}

// Only stored: no Bullet damping is set here, so there is nothing to push into a live body.
bool RigidBody::setDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0.0f) return refuse(*this, "drag (must be finite and >= 0)");
    drag_ = perSecond;
    return true;
}

bool RigidBody::setAngularDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0.0f) return refuse(*this, "angular drag (must be finite and >= 0)");
    angularDrag_ = perSecond;
    return true;
}

bool RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    if (!std::isfinite(radiansPerSecond) || radiansPerSecond <= 0.0f)
        return refuse(*this, "max angular velocity (must be finite and > 0)");
    maxAngularVelocity_ = radiansPerSecond;
    return true;
}

void RigidBody::setKinematic(bool kinematic) {
    // Re-adding a body is costly, so a call that changes nothing stops here.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Bullet sorts bodies into static or kinematic and dynamic ones when they are added to the
    // world, so a live body is added again instead of having a flag changed in place.
    if (live()) runtime_->world->readdBody(*this);
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (live()) applyFlags();
}

void RigidBody::setConstraints(BodyConstraints c) {
    constraints_ = c;
    if (live()) applyFlags();
}

void RigidBody::setContinuousCollision(bool on) {
    ccd_ = on;
    if (live()) applyFlags();
}

bool RigidBody::setSleepThreshold(float threshold) {
    if (!std::isfinite(threshold) || threshold < 0.0f)
        return refuse(*this, "sleep threshold (must be finite and >= 0)");
    sleepThreshold_ = threshold;
    if (live()) applyFlags();
    return true;
}

// Pushes gravity, axis freezes, sleeping and sweep settings into the Bullet body. It can be
// repeated freely, needs runtime_->world to be set, and must follow any change of mass or shape,
// because Bullet scales gravity by the current mass and the sweep sizes are measured from the
// current shape.
void RigidBody::applyFlags() {
    btRigidBody* b = bullet();
    if (!b) return;
    int flags = b->getFlags();
    if (useGravity_) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        b->setFlags(flags);
        b->setGravity(toBt(runtime_->world->gravity()));
    } else {
        // Without this flag Bullet would write the world's gravity over the zero below when the
        // body is added or the world's gravity changes.
        flags |= BT_DISABLE_WORLD_GRAVITY;
        b->setFlags(flags);
        b->setGravity(btVector3(0, 0, 0));
    }
    using C = BodyConstraints;
    b->setLinearFactor(factor(has(constraints_, C::FreezePositionX), has(constraints_, C::FreezePositionY),
                              has(constraints_, C::FreezePositionZ)));
    b->setAngularFactor(factor(has(constraints_, C::FreezeRotationX), has(constraints_, C::FreezeRotationY),
                               has(constraints_, C::FreezeRotationZ)));
    b->setSleepingThresholds(sleepThreshold_, sleepThreshold_);
    if (kinematic_ || sleepThreshold_ <= 0.0f) {
        // A dynamic body that is already asleep is left so when its threshold becomes 0; wakeUp
        // puts it into this state later. The state is forced because the plain setter can be
        // ignored by Bullet.
        if (b->getActivationState() != ISLAND_SLEEPING || kinematic_) b->forceActivationState(DISABLE_DEACTIVATION);
    } else if (b->getActivationState() == DISABLE_DEACTIVATION) {
        // Bullet's ordinary setActivationState does not leave DISABLE_DEACTIVATION, so the return
        // to normal sleeping has to be forced.
        b->forceActivationState(ACTIVE_TAG);
    }
    // Continuous collision (done by the world after each step, since Bullet sweeps only
    // convex bodies): a body that moves more than its smallest half extent in a step is swept
    // with a sphere a little smaller than that half extent, from the middle of its shape.
    b->setCcdMotionThreshold(0.0f);
    b->setCcdSweptSphereRadius(0.0f);
    Runtime& rt = *runtime_;
    // Without colliders the body has the empty shape, which gives no useful extent to sweep.
    if (ccd_ && !kinematic_ && !rt.children.empty()) {
        btVector3 lo, hi;
        // Measured with an identity transform, the box is in the body's centre-of-mass frame, and
        // so is sweepCenter.
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // Half extents of (0.5, 1, 0.05) give a threshold of 0.05 and a radius of 0.04. The floor
        // of 0.01 keeps very thin shapes from getting a threshold near zero.
        const float h = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
        rt.sweepThreshold = h;
        rt.sweepRadius = 0.8f * h;
        rt.sweepCenter = toGlm((lo + hi) * 0.5f);
    } else {
        rt.sweepThreshold = 0.0f;
    }
}

// ---------------------------------------------------------------- motion

void RigidBody::ensureLive() const {
    if (!live() && runtime_->pending && runtime_->world) runtime_->world->flush();
}

glm::vec3 RigidBody::velocity() const {
    ensureLive();
    return live() ? toGlm(bullet()->getLinearVelocity()) : initialVelocity_;
}

bool RigidBody::setVelocity(const glm::vec3& v) {
    if (!finite(v)) return refuse(*this, "velocity (not finite)");
    ensureLive();
    if (!live()) {
        initialVelocity_ = v;
        return true;
    }
    // A kinematic body accepts the call but ignores the value.
    if (kinematic_) return true;
    // Bullet's setter does not apply the linear factor itself, so it is done here: with Y frozen,
    // (3, 5, 0) is stored as (3, 0, 0).
    bullet()->setLinearVelocity(toBt(v) * bullet()->getLinearFactor());
    // A sleeping body would not be simulated and would ignore its new velocity.
    bullet()->activate(true);
    return true;
}

glm::vec3 RigidBody::angularVelocity() const {
    ensureLive();
    return live() ? toGlm(bullet()->getAngularVelocity()) : initialAngularVelocity_;
}

bool RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!finite(w)) return refuse(*this, "angular velocity (not finite)");
    ensureLive();
    if (!live()) {
        initialAngularVelocity_ = w;
        return true;
    }
    if (kinematic_) return true;
    bullet()->setAngularVelocity(toBt(w) * bullet()->getAngularFactor());
    bullet()->activate(true);
    return true;
}

// Bullet knows only forces and impulses, so the two mass-independent modes are multiplied by the
// mass first: an Acceleration of 3 on a 2 kg body becomes 6 N. Forces add up until the step, while
// impulses change the velocity at once. A body that is still not live after ensureLive drops the
// call; nothing is queued.
void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!finite(force)) {
        refuse(*this, "force (not finite)");
        return;
    }
    ensureLive();
    if (!live() || kinematic_) return;
    btRigidBody* b = bullet();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(toBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(toBt(force * mass_));
            break;
    }
    b->activate(true);
}

void RigidBody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    // No check is needed before the turn, since a vector that is not finite stays so and addForce
    // refuses it.
    addForce(transform().rotation() * force, mode);
}

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!finite(torque)) {
        refuse(*this, "torque (not finite)");
        return;
    }
    ensureLive();
    if (!live() || kinematic_) return;
    btRigidBody* b = bullet();
    const glm::quat r = transform().rotation();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(toBt(torque));
            break;
        case ForceMode::Acceleration:
            // The angular counterpart of multiplying by the mass: the torque for a wanted angular
            // acceleration is the world inertia tensor times it.
            b->applyTorque(toBt(inertiaTimes(r, inertia_, torque)));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(toBt(inertiaTimes(r, inertia_, torque)));
            break;
    }
    b->activate(true);
}

void RigidBody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    addTorque(transform().rotation() * torque, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint)) {
        refuse(*this, "force at position (not finite)");
        return;
    }
    ensureLive();
    if (!live() || kinematic_) return;
    btRigidBody* b = bullet();
    // The lever arm is in world axes and starts at the centre of mass, as Bullet expects. A force
    // of (0, 10, 0) at an arm of (2, 0, 0) also gives a torque of (0, 0, 20).
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(toBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(toBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(toBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(toBt(force * mass_), rel);
            break;
    }
    b->activate(true);
}

bool RigidBody::movePosition(const glm::vec3& position) {
    if (!finite(position)) return refuse(*this, "move position (not finite)");
    Runtime& rt = *runtime_;
    // The first request of a move fills in the other half from the current transform, so moving
    // only the position does not apply an old rotation. A later moveRotation then joins the same
    // move, in either order.
    if (!rt.moveTo) rt.moveRotation = transform().rotation();
    rt.moveTo = true;
    rt.movePosition = position;
    if (rt.world) rt.world->movesPending_ = true;
    return true;
}

bool RigidBody::moveRotation(const glm::quat& rotation) {
    // A quaternion of almost zero length cannot be normalised below without dividing by about
    // zero.
    if (!physics::finite(rotation) || glm::length(rotation) < 1e-6f)
        return refuse(*this, "move rotation (not a rotation)");
    Runtime& rt = *runtime_;
    if (!rt.moveTo) rt.movePosition = transform().position();
    rt.moveTo = true;
    rt.moveRotation = glm::normalize(rotation);
    if (rt.world) rt.world->movesPending_ = true;
    return true;
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    ensureLive();
    if (live()) return toGlm(bullet()->getCenterOfMassPosition());
    // Without a Bullet body the centre comes from the transform and the stored com_.
    return transform().position() + transform().rotation() * com_;
}

glm::vec3 RigidBody::getPointVelocity(const glm::vec3& worldPoint) const {
    ensureLive();
    // Velocity of the centre plus spin cross arm. With v = (1, 0, 0), spin (0, 0, 2) and an arm of
    // (0, 1, 0), the point moves at (-1, 0, 0).
    if (!live()) return initialVelocity_ + glm::cross(initialAngularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody* b = bullet();
    return toGlm(b->getLinearVelocity() +
                 b->getAngularVelocity().cross(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

glm::vec3 RigidBody::getRelativePointVelocity(const glm::vec3& localPoint) const {
    return getPointVelocity(transform().transformPoint(localPoint));
}

void RigidBody::sleep() {
    ensureLive();
    btRigidBody* b = bullet();
    if (!b || kinematic_) return;
    // Velocities are cleared so that the body does not resume its old motion when something wakes
    // it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    ensureLive();
    btRigidBody* b = bullet();
    if (!b) return;
    // sleep() overwrites the state that forbids sleeping, so bodies that must stay awake get it
    // back here instead of the ordinary active state.
    if (kinematic_ || sleepThreshold_ <= 0.0f)
        b->forceActivationState(DISABLE_DEACTIVATION);
    else
        b->activate(true);
}

bool RigidBody::isSleeping() const {
    ensureLive();
    return live() && bullet()->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------- mass properties

bool RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (!finite(local)) return refuse(*this, "centre of mass (not finite)");
    // Set before the equality test: giving the current centre again still pins it, so later
    // collider changes no longer move it.
    comSet_ = true;
    if (local == com_) return true;
    if (!live()) {
        com_ = local;
        return true;
    }
    // The previous centre is not lost: appliedCom still holds it, and the refresh works out the
    // shift from that.
    com_ = local;
    refreshMassProperties();
    return true;
}

void RigidBody::resetCenterOfMass() {
    comSet_ = false;
    if (live()) refreshMassProperties();
}

bool RigidBody::setInertiaTensor(const glm::vec3& moments) {
    // Zero is refused as well, because Bullet reads a zero moment as an axis that cannot be
    // turned.
    if (!finite(moments) || moments.x <= 0.0f || moments.y <= 0.0f || moments.z <= 0.0f)
        return refuse(*this, "inertia tensor (every moment must be finite and > 0)");
    inertiaSet_ = true;
    inertia_ = moments;
    if (live()) refreshMassProperties();
    return true;
}

void RigidBody::resetInertiaTensor() {
    inertiaSet_ = false;
    if (live()) refreshMassProperties();
}

// Volume serves as weight, as if the colliders had one density: volumes 1 at x = 0 and 3 at x = 4
// put the centre at x = 3. With no colliders or no volume it is the object's origin.
glm::vec3 RigidBody::autoCenter() const {
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const Collider* c : runtime_->children) {
        const float v = c->volume();
        sum += v * c->runtime_->localPosition;
        total += v;
    }
    return total > 0.0f ? sum / total : glm::vec3(0.0f);
}

// Uses com_, so the centre must be settled before this is called.
glm::vec3 RigidBody::autoInertia() const {
    float total = 0.0f;
    for (const Collider* c : runtime_->children) total += c->volume();
    // The fallback is the inertia of a solid cube with sides of 1 m: m * (1 + 1) / 12 = m / 6.
    if (runtime_->children.empty() || total <= 0.0f) return glm::vec3(mass_ / 6.0f);
    glm::vec3 sum(0.0f);
    for (Collider* c : runtime_->children) {
        // The mass is shared by volume: 4 kg over volumes 1 and 3 gives 1 kg and 3 kg.
        const float m = mass_ * c->volume() / total;
        btVector3 local;
        c->shape()->calculateLocalInertia(m, local);
        // The child's principal moments turned into the body's axes (diagonal part), plus the
        // parallel-axis term for its offset from the centre of mass.
        const glm::mat3 r = glm::mat3_cast(c->runtime_->localRotation);
        const glm::vec3 moments = toGlm(local);
        const glm::vec3 d = c->runtime_->localPosition - com_;
        // Two unit cubes of 1 kg at x = -1 and x = 1 about a centre at 0 each have 1/6 of their
        // own. The offset adds nothing about X and 1 about Y and Z, so the sums are 1/3, 7/3 and
        // 7/3.
        for (int i = 0; i < 3; ++i) {
            float v = 0.0f;
            for (int k = 0; k < 3; ++k) v += r[k][i] * r[k][i] * moments[k];
            const float dd = glm::dot(d, d) - d[i] * d[i];
            sum[i] += v + m * dd;
        }
    }
    // The floor keeps each moment above zero, for the same reason setInertiaTensor refuses zero.
    return glm::max(sum, glm::vec3(1e-6f));
}

// The order matters: the centre comes first because child placements, the choice of shape and the
// automatic inertia depend on it. The shape precedes applyFlags, which measures it, and so does
// the mass, which gravity is scaled by.
void RigidBody::refreshMassProperties() {
    btRigidBody* b = bullet();
    if (!b) return;
    Runtime& rt = *runtime_;
    const glm::vec3 newCom = comSet_ ? com_ : autoCenter();
    // Keep the object where it is and the motion of every point as it was.
    const btTransform bodyWorld = b->getWorldTransform();
    const btVector3 oldOrigin = bodyWorld.getOrigin();
    // The frame moves by the change of centre in the body's own axes, which leaves the object's
    // origin where it was.
    const btTransform placed = bodyWorld * btTransform(btQuaternion::getIdentity(), toBt(newCom - rt.appliedCom));
    com_ = newCom;
    rt.appliedCom = newCom;
    b->setWorldTransform(placed);
    b->setInterpolationWorldTransform(placed);
    // The new centre takes the velocity that this point of the body already had. With a spin of
    // (0, 0, 2) and a shift of (0.5, 0, 0), (0, 1, 0) is added.
    const btVector3 v = b->getLinearVelocity() + b->getAngularVelocity().cross(placed.getOrigin() - oldOrigin);
    b->setLinearVelocity(v);
    b->setInterpolationLinearVelocity(v);
    if (rt.compound)
        for (int i = 0; i < rt.compound->getNumChildShapes(); ++i) {
            // Relies on compound child i being children[i], the order in which rebuildShape adds
            // them.
            const Collider* c = rt.children[static_cast<size_t>(i)];
            rt.compound->updateChildTransform(
                i, btTransform(toBt(c->runtime_->localRotation), toBt(c->runtime_->localPosition - com_)), false);
        }
    // The child updates above pass false to skip this work, so the box is recomputed once for all
    // of them.
    if (rt.compound) rt.compound->recalculateLocalAabb();
    useShape(chosenShape());
    if (!inertiaSet_) inertia_ = autoInertia();
    if (kinematic_)
        b->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        b->setMassProps(mass_, toBt(inertia_));
    // setMassProps stores only local values; the world-space inverse inertia is derived from them
    // here.
    b->updateInertiaTensor();
    applyFlags();
    // The broadphase gets the new bounds at once instead of at the next step.
    if (rt.world && b->isInWorld()) rt.world->bullet().updateSingleAabb(b);
}

// Run when the set of colliders or their shapes changes. The children go in with the old com_ and
// are moved by the refresh at the end if the centre changes.
void RigidBody::rebuildShape() {
    btRigidBody* b = bullet();
    if (!b) return;
    Runtime& rt = *runtime_;
    // Removing from the end avoids Bullet moving the last child into the freed place.
    while (rt.compound->getNumChildShapes() > 0)
        rt.compound->removeChildShapeByIndex(rt.compound->getNumChildShapes() - 1);
    for (Collider* c : rt.children)
        rt.compound->addChildShape(
            btTransform(toBt(c->runtime_->localRotation), toBt(c->runtime_->localPosition - com_)), c->shape());
    // A new shape needs new collision algorithms for the pairs the body is in.
    forgetPairs();
    // Set directly, not through useShape, which would do nothing when the compound is the same
    // object with new contents.
    b->setCollisionShape(chosenShape());
    refreshMassProperties();
}

// A body of one collider sitting unturned at its centre of mass is that collider's shape: a
// compound of one child would only add Bullet's compound pass to each of its pairs and to
// each measurement of its box. Offsets and turns within float rounding count as none.
btCollisionShape* RigidBody::chosenShape() const {
    const Runtime& rt = *runtime_;
    if (rt.children.empty()) return rt.empty.get();
    if (rt.children.size() == 1) {
        Collider* c = rt.children.front();
        // With an automatic centre a lone collider lies on it wherever it is placed: at (0, 1, 0)
        // the centre is (0, 1, 0) too and the offset is zero.
        const glm::vec3 offset = c->runtime_->localPosition - com_;
        const glm::quat q = c->runtime_->localRotation;
        constexpr float kRounding = 1e-6f;
        // Only x, y and z of the quaternion are tested, since w = 1 and w = -1 both mean no turn.
        if (c->shape() && glm::all(glm::lessThan(glm::abs(offset), glm::vec3(kRounding))) &&
            std::abs(q.x) < kRounding && std::abs(q.y) < kRounding && std::abs(q.z) < kRounding)
            return c->shape();
    }
    return rt.compound.get();
}

void RigidBody::useShape(btCollisionShape* shape) {
    btRigidBody* b = bullet();
    // Keeping the same shape also keeps the pairs' algorithms and the contacts they hold, so a
    // mere mass change does not disturb resting bodies.
    if (b->getCollisionShape() == shape) return;
    // Done before the swap, because the existing algorithms were made for the old shape.
    forgetPairs();
    b->setCollisionShape(shape);
}

// Frees the collision algorithms but leaves the pairs in the cache, so Bullet makes new ones when
// it next processes them. A body outside the world has no broadphase handle and nothing to free.
void RigidBody::forgetPairs() {
    btRigidBody* b = bullet();
    Runtime& rt = *runtime_;
    if (b->getBroadphaseHandle() && rt.world)
        rt.world->bullet().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            b->getBroadphaseHandle(), rt.world->bullet().getDispatcher());
}

// ---------------------------------------------------------------- lifecycle

void RigidBody::onEnable() {
    // The world is looked up on each enable, from the scene the body is in at that time.
    runtime_->world = &scene().module<PhysicsWorld>();
    runtime_->world->addBody(*this);
}

void RigidBody::onDisable() {
    // The world is null when the body was never enabled, and then there is nothing to remove.
    if (runtime_->world) runtime_->world->removeBody(*this);
}

}  // namespace engine
