/*
 * Checks and stores the settings of one wheel, turns its solved state into a pose, and signs it in
 * and out of the physics world. Each setter tests its whole input before storing anything, so a
 * refused call leaves the old value in force. Motor, brake and steer changes also wake a sleeping
 * car. The getters read spin, ground plane and last hit from runtime_, where this code itself sets
 * just the world pointer and clears grounded.
 */
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
// Returns false in every case, so a setter can log and fail in one return statement.
bool refuse(const WheelCollider& w, const std::string& what) {
    log::error("WheelCollider '" + w.name() + "': " + what + " refused");
    return false;
}
bool finiteAtLeast(float v, float lo) { return std::isfinite(v) && v >= lo; }
}  // namespace

// onDisable keeps the world pointer, so a wheel that was disabled first reaches removeWheel a
// second time here; removeWheel has to accept a wheel that is already out.
WheelCollider::~WheelCollider() {
    if (runtime_->world) runtime_->world->removeWheel(*this);
}

bool WheelCollider::setRadius(float metres) {
    if (!std::isfinite(metres) || metres <= 0.0f) return refuse(*this, "radius (must be finite and > 0)");
    radius_ = metres;
    return true;
}

bool WheelCollider::setMass(float kg) {
    if (!std::isfinite(kg) || kg <= 0.0f) return refuse(*this, "mass (must be finite and > 0)");
    mass_ = kg;
    return true;
}

bool WheelCollider::setSuspensionDistance(float metres) {
    if (!finiteAtLeast(metres, 0.0f)) return refuse(*this, "suspension distance (must be finite and >= 0)");
    suspensionDistance_ = metres;
    return true;
}

// The struct is taken or refused as a whole: one bad number keeps all three old values.
bool WheelCollider::setSuspensionSpring(const SuspensionSpring& s) {
    if (!finiteAtLeast(s.spring, 0.0f) || !finiteAtLeast(s.damper, 0.0f) || !finiteAtLeast(s.targetPosition, 0.0f) ||
        s.targetPosition > 1.0f)
        return refuse(*this, "suspension spring (spring and damper >= 0, target position 0..1)");
    spring_ = s;
    return true;
}

bool WheelCollider::setForceAppPointDistance(float metres) {
    if (!std::isfinite(metres)) return refuse(*this, "force application point distance (not finite)");
    forceAppPointDistance_ = metres;
    return true;
}

bool WheelCollider::setWheelDampingRate(float rate) {
    if (!finiteAtLeast(rate, 0.0f)) return refuse(*this, "wheel damping rate (must be finite and >= 0)");
    dampingRate_ = rate;
    return true;
}

bool WheelCollider::setCenter(const glm::vec3& local) {
    if (!physics::finite(local)) return refuse(*this, "center (not finite)");
    center_ = local;
    return true;
}

bool WheelCollider::setForwardFriction(const WheelFrictionCurve& curve) {
    if (!curve.valid()) return refuse(*this, "forward friction (every number finite and >= 0)");
    forward_ = curve;
    return true;
}

bool WheelCollider::setSidewaysFriction(const WheelFrictionCurve& curve) {
    if (!curve.valid()) return refuse(*this, "sideways friction (every number finite and >= 0)");
    sideways_ = curve;
    return true;
}

bool WheelCollider::setMotorTorque(float newtonMetres) {
    if (!std::isfinite(newtonMetres)) return refuse(*this, "motor torque (not finite)");
    // Wakes the car on a change alone. A script that sets the same torque every frame therefore
    // does not keep a resting car from sleeping; brake and steer follow the same rule.
    if (newtonMetres != motorTorque_) {
        motorTorque_ = newtonMetres;
        wakeCar();
    }
    return true;
}

bool WheelCollider::setBrakeTorque(float newtonMetres) {
    if (!finiteAtLeast(newtonMetres, 0.0f)) return refuse(*this, "brake torque (must be finite and >= 0)");
    if (newtonMetres != brakeTorque_) {
        brakeTorque_ = newtonMetres;
        wakeCar();
    }
    return true;
}

bool WheelCollider::setSteerAngle(float degrees) {
    if (!std::isfinite(degrees)) return refuse(*this, "steer angle (not finite)");
    if (degrees != steerAngle_) {
        steerAngle_ = degrees;
        wakeCar();
    }
    return true;
}

bool WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    if (!finiteAtLeast(speedThreshold, 0.0f) || stepsBelow < 1 || stepsBelow > 32 || stepsAbove < 1 || stepsAbove > 32)
        return refuse(*this, "sub-step configuration (threshold >= 0, steps 1..32)");
    substepThreshold_ = speedThreshold;
    stepsBelow_ = stepsBelow;
    stepsAbove_ = stepsAbove;
    return true;
}

// spin is in rad/s: 10 rad/s gives 10 * 60 / 6.283, about 95.5 rpm.
float WheelCollider::rpm() const { return runtime_->spin * 60.0f / (2.0f * math::kPi); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // runtime_->hit can still hold an earlier contact, so grounded decides whether it counts.
    if (!runtime_->grounded) return false;
    hit = runtime_->hit;
    return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    position = worldCenter();
    // The product applies right to left: spin about the axle (x), then steer about the wheel's up
    // axis (y), then the object's rotation. Swapping the two angles would make the axle stay put
    // while the wheel steers.
    rotation = transform().rotation() * math::angleAxis(steerAngle_, glm::vec3(0, 1, 0)) *
               math::angleAxis(runtime_->spinAngle, glm::vec3(1, 0, 0));
}

glm::vec3 WheelCollider::worldCenter() const {
    const Transform& t = transform();
    const glm::quat q = t.rotation();
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const glm::vec3 top = t.transformPoint(center_);
    // Resting on the ground plane under the wheel, within the travel; fully extended in the air.
    float travel = suspensionDistance_;
    // Finds how far below the top the centre sits when the wheel touches the ground plane. The
    // distance from the plane less the radius is measured along the normal; dividing by c, the
    // cosine between up and normal, turns it into a length along up. On flat ground with the top
    // 0.65 m high and radius 0.5, travel is 0.15. The clamp holds the centre within the
    // suspension's range.
    if (runtime_->grounded) {
        const glm::vec3& n = runtime_->groundNormal;
        const float c = glm::dot(up, n);
        // With the wheel's up axis nearly parallel to the ground, or pointing into it, the
        // division would blow up or change sign; the wheel then stays fully extended.
        if (c > 1e-3f)
            travel = std::clamp((glm::dot(top - runtime_->groundPoint, n) - radius_) / c, 0.0f, suspensionDistance_);
    }
    return top - up * travel;
}

// Walks from the wheel's own object to the root and returns the nearest usable body. A disabled or
// non-live body is passed over, so an ancestor further up can be chosen instead.
RigidBody* WheelCollider::findBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>(); b && b->isActiveAndEnabled() && b->live()) return b;
    return nullptr;
}

void WheelCollider::wakeCar() {
    // body_ is null while no car is attached; the new input is then just stored.
    if (RigidBody* b = body_.value; b && b->isSleeping()) b->wakeUp();
}

void WheelCollider::onEnable() {
    runtime_->world = &scene().module<PhysicsWorld>();
    runtime_->world->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (runtime_->world) runtime_->world->removeWheel(*this);
    // Without this a disabled wheel would go on reporting its last contact, and worldCenter would
    // rest it on the old ground plane.
    runtime_->grounded = false;
}

}  // namespace engine
