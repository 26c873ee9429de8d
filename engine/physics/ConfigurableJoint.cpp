/*
 * Turns the joint's authored settings into a live Bullet constraint and keeps the two in step.
 * Changes to the frame, the connected side or collision go through rebuild(), which takes the
 * joint out of the world and adds it again; limits, springs and most motion changes are written
 * straight into the constraint by configure(). build() works out the joint frame, remembers where
 * it sits on the connected side and creates the constraint, and refreshFrames() shifts the frames
 * when a centre of mass moves. Without a constraint the setters only store values, which the next
 * build() applies.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics::finite;
using physics::toBt;
using physics::toGlm;

namespace {
bool refuse(const ConfigurableJoint& j, const std::string& what) {
    log::error("ConfigurableJoint '" + j.name() + "': " + what + " refused");
    return false;
}
bool validAxis(int a) { return a >= 0 && a < 6; }
}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::ConfigurableJoint(const ConfigurableJoint& other) = default;
ConfigurableJoint::~ConfigurableJoint() {
    if (runtime_->world) runtime_->world->removeJoint(*this);
}

void ConfigurableJoint::setConnectedBody(RigidBody* body) {
    connected_ = Handle<RigidBody>(body);
    // Records that a body was asked for, so build() can tell a destroyed body from a deliberate
    // link to the world; both leave the handle null.
    connectedSet_ = body != nullptr;
    // Makes the next build take the connected anchor afresh from the poses at that moment.
    runtime_->connectedAnchorSet = false;
    rebuild();
}

bool ConfigurableJoint::setAnchor(const glm::vec3& local) {
    if (!finite(local)) return refuse(*this, "anchor (not finite)");
    anchor_ = local;
    runtime_->connectedAnchorSet = false;
    rebuild();
    return true;
}

bool ConfigurableJoint::setAxes(const glm::vec3& axis, const glm::vec3& secondaryAxis) {
    // Parallel or zero axes have no cross product to normalize in build(): (1,0,0) with (2,0,0)
    // gives length 0 and is refused.
    if (!finite(axis) || !finite(secondaryAxis) || glm::length(glm::cross(axis, secondaryAxis)) < 1e-6f)
        return refuse(*this, "axes (must be finite and not parallel)");
    axis_ = axis;
    secondary_ = secondaryAxis;
    runtime_->connectedAnchorSet = false;
    rebuild();
    return true;
}

void ConfigurableJoint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild();
}

void ConfigurableJoint::setMotion(Axis a, JointMotion m) {
    if (!validAxis(a)) {
        refuse(*this, "axis " + std::to_string(static_cast<int>(a)));
        return;
    }
    // Going between Locked and Limited keeps the rotation order, so only a change into or out of
    // Free costs a rebuild.
    const bool wasFree = motion_[a] == JointMotion::Free;
    motion_[a] = m;
    if (a >= AngularX && wasFree != (m == JointMotion::Free))
        rebuild();  // the rotation order depends on which angular axes are free
    else
        configure();
}

bool ConfigurableJoint::setLimits(Axis a, float low, float high) {
    // NaN would pass the low > high test, since comparisons with it are false, hence the separate
    // finite checks.
    if (!validAxis(a) || !std::isfinite(low) || !std::isfinite(high) || low > high)
        return refuse(*this, "limits (finite, low <= high)");
    if (a == AngularY && (low < -90.0f || high > 90.0f)) return refuse(*this, "angular y limits (within -90..90)");
    low_[a] = low;
    high_[a] = high;
    configure();
    return true;
}

bool ConfigurableJoint::setSpring(Axis a, const JointSpring& s) {
    if (!validAxis(a) || !std::isfinite(s.spring) || !std::isfinite(s.damper) || s.spring < 0.0f || s.damper < 0.0f)
        return refuse(*this, "spring (spring and damper finite and >= 0)");
    springs_[a] = s;
    configure();
    return true;
}

glm::vec3 ConfigurableJoint::linearOffset() const {
    btGeneric6DofSpring2Constraint* c = runtime_->constraint.get();
    if (!c) return glm::vec3(0.0f);
    // Recomputes the offsets from the bodies' present transforms before they are read.
    c->calculateTransforms();
    return {c->getRelativePivotPosition(0), c->getRelativePivotPosition(1), c->getRelativePivotPosition(2)};
}

glm::vec3 ConfigurableJoint::angularOffset() const {
    btGeneric6DofSpring2Constraint* c = runtime_->constraint.get();
    if (!c) return glm::vec3(0.0f);
    c->calculateTransforms();
    return glm::vec3(c->getAngle(0), c->getAngle(1), c->getAngle(2)) * math::kRadToDeg;
}

void ConfigurableJoint::configure() {
    btGeneric6DofSpring2Constraint* c = runtime_->constraint.get();
    if (!c) return;
    for (int i = 0; i < 6; ++i) {
        // Angular settings are in degrees but Bullet takes radians: a limit of 90 becomes about
        // 1.571.
        const float scale = i >= 3 ? math::kDegToRad : 1.0f;
        switch (motion_[i]) {
            case JointMotion::Locked:
                c->setLimit(i, 0.0f, 0.0f);
                break;
            case JointMotion::Limited:
                c->setLimit(i, low_[i] * scale, high_[i] * scale);
                break;
            case JointMotion::Free:
                // A low limit above the high one is Bullet's way of marking an axis as free.
                c->setLimit(i, 1.0f, -1.0f);
                break;
        }
        // A spring set on a Locked or Free axis is stored but stays off until the axis becomes
        // Limited.
        const bool sprung = motion_[i] == JointMotion::Limited && springs_[i].spring > 0.0f;
        c->enableSpring(i, sprung);
        if (sprung) {
            // The spring as authored: Bullet would otherwise soften stiff springs silently.
            c->setStiffness(i, springs_[i].spring, false);
            c->setDamping(i, springs_[i].damper, false);
            // The rest point is the middle of the range: limits -0.1 and 0.3 rest at 0.1.
            c->setEquilibriumPoint(i, 0.5f * (low_[i] + high_[i]) * scale);
        }
    }
    // A sleeping body would not respond to the new settings until something else woke it.
    if (runtime_->own && runtime_->own->bullet()) runtime_->own->bullet()->activate(true);
}

bool ConfigurableJoint::build(PhysicsWorld& world) {
    Runtime& rt = *runtime_;
    RigidBody* own = getComponent<RigidBody>();
    if (!own || !own->live()) return false;
    RigidBody* other = connected_.get();
    if (connectedSet_ && (!other || !other->live())) return false;  // waits, or inert once destroyed
    btRigidBody* a = own->bullet();
    btRigidBody* b = other ? other->bullet() : &btTypedConstraint::getFixedBody();

    // The joint frame: x along the axis, y along the secondary axis made perpendicular.
    const glm::vec3 x = glm::normalize(axis_);
    // With axis (1,0,0) and secondary (1,1,0), z is (0,0,1) and y becomes (0,1,0): the secondary
    // axis loses its part along x.
    const glm::vec3 z = glm::normalize(glm::cross(x, secondary_));
    const glm::vec3 y = glm::cross(z, x);
    const glm::quat local = glm::quat_cast(glm::mat3(x, y, z));
    const Transform& t = transform();
    const btTransform jointWorld = toBt(t.transformPoint(anchor_), t.rotation() * local);

    // Done once, not on each rebuild. Otherwise toggling collision while a spring is stretched
    // would make the stretched pose the new zero offset.
    if (!rt.connectedAnchorSet) {
        // Where the joint frame sits on the connected side, kept for rebuilds.
        if (other) {
            const Transform& ot = other->transform();
            rt.connectedAnchor = ot.inverseTransformPoint(toGlm(jointWorld.getOrigin()));
            rt.connectedRotation = glm::inverse(ot.rotation()) * toGlm(jointWorld.getRotation());
        } else {
            rt.connectedAnchor = toGlm(jointWorld.getOrigin());
            rt.connectedRotation = toGlm(jointWorld.getRotation());
        }
        rt.connectedAnchorSet = true;
    }
    btTransform connectedWorld;
    if (other) {
        const Transform& ot = other->transform();
        connectedWorld = toBt(ot.transformPoint(rt.connectedAnchor), ot.rotation() * rt.connectedRotation);
    } else {
        connectedWorld = toBt(rt.connectedAnchor, rt.connectedRotation);
    }
    // Bullet wants each frame relative to its body's own transform, which sits at the centre of
    // mass and not at the object's origin.
    const btTransform frameA = a->getWorldTransform().inverse() * jointWorld;
    const btTransform frameB = b->getWorldTransform().inverse() * connectedWorld;
    // The middle angle of the rotation order is confined to -90..90 degrees, so a free angular
    // axis must not be the middle one.
    const bool freeX = motion_[AngularX] == JointMotion::Free, freeY = motion_[AngularY] == JointMotion::Free,
               freeZ = motion_[AngularZ] == JointMotion::Free;
    RotateOrder order = RO_XYZ;
    // Only Y free gives XZY with Z in the middle; Y and Z free give YXZ with X in the middle. With
    // all three free no order avoids a free middle axis, so XYZ stays.
    if (freeY) order = !freeZ ? RO_XZY : (!freeX ? RO_YXZ : RO_XYZ);
    rt.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, order);
    // Must be set before configure(), which wakes the body through rt.own.
    rt.own = own;
    rt.other = other;
    rt.ownCom = own->runtime_->appliedCom;
    rt.otherCom = other ? other->runtime_->appliedCom : glm::vec3(0.0f);
    configure();
    // Bullet's flag disables collision between the linked bodies, so the setting is inverted.
    world.bullet().addConstraint(rt.constraint.get(), !enableCollision_);
    return true;
}

void ConfigurableJoint::refreshFrames() {
    Runtime& rt = *runtime_;
    btGeneric6DofSpring2Constraint* c = rt.constraint.get();
    if (!c) return;
    const glm::vec3 ownCom = rt.own->runtime_->appliedCom;
    const glm::vec3 otherCom = rt.other ? rt.other->runtime_->appliedCom : glm::vec3(0.0f);
    if (ownCom == rt.ownCom && otherCom == rt.otherCom) return;
    // Frames live in the bodies' centre-of-mass frames, which moved with the centres.
    btTransform a = c->getFrameOffsetA(), b = c->getFrameOffsetB();
    // A frame origin at 0.8 made for a centre at 0.2 moves by 0.2 - 0.5 = -0.3 when the centre
    // goes to 0.5, so the joint stays at 1.0 on the object.
    a.setOrigin(a.getOrigin() + toBt(rt.ownCom - ownCom));
    b.setOrigin(b.getOrigin() + toBt(rt.otherCom - otherCom));
    c->setFrames(a, b);
    rt.ownCom = ownCom;
    rt.otherCom = otherCom;
}

void ConfigurableJoint::release() {
    Runtime& rt = *runtime_;
    // Bullet's world keeps a plain pointer, so the constraint has to leave it before being
    // destroyed. The connected anchor is kept for the next build.
    if (rt.constraint && rt.world) rt.world->bullet().removeConstraint(rt.constraint.get());
    rt.constraint.reset();
    rt.own = rt.other = nullptr;
}

void ConfigurableJoint::rebuild() {
    PhysicsWorld* world = runtime_->world;
    // A disabled joint must not get back into the world through a setter; onEnable() adds it with
    // the stored settings.
    if (!world || !isActiveAndEnabled()) return;
    world->removeJoint(*this);
    world->addJoint(*this);
}

void ConfigurableJoint::onEnable() {
    runtime_->world = &scene().module<PhysicsWorld>();
    runtime_->world->addJoint(*this);
}

void ConfigurableJoint::onDisable() {
    if (runtime_->world) runtime_->world->removeJoint(*this);
}

}  // namespace engine
