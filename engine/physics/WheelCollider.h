#pragma once
// A wheel: suspension, tyre and spin, attached to the nearest rigid body on its object or an
// ancestor (the car). It is not a Bullet object and collides with nothing itself: every
// physics step, before the world step, it casts a ray down its object's -y axis from the top
// of its travel (`center`) at the place the wheel will have reached by the end of the step,
// pushes the car up with its spring and damper and solves the tyre forces as impulses on the
// car at the contact point raised by forceAppPointDistance. The ray sees what the car's layer
// collides with, except the car itself and triggers.
//
// Spring: force = sprungMass * g + spring * (compression - targetPosition * suspensionDistance)
//         + damper * compression speed, never negative, along the wheel's up axis. The first
// term (a preload) makes a car on flat ground rest exactly at targetPosition (0 = fully
// extended, 1 = fully compressed). Beyond full compression a hard stop holds the car.
//
// Tyre: per step the tyre applies the impulse that would stop the contact patch slipping,
// limited in each direction to grip x load x step. Sideways the grip is the friction curve at
// the slip angle the patch would have without tyre forces, so the cornering force follows the
// curve but never overshoots into slipping the other way. Along the tyre the light wheel
// settles far faster than a step, so the tyre holds up to its peak grip until it slides, and
// then follows the curve. Both directions share one combined slip (each measured in units of
// its extremum slip), so a locked or spinning wheel has little sideways grip left. Motor
// torque spins the wheel up, wheel damping and brakes slow it; a brake only ever brings the
// spin to zero and holds the wheel locked when it can. The car's wheels are solved together in
// a few sweeps. Grip is proportional to load, so the model by itself neither understeers nor
// oversteers; at the limit a car slides on all four tyres.
//
// Slip, as reported by getGroundHit:
//   forwardSlip  = (ground speed - wheel surface speed) / max(|ground speed|, 1 m/s), along the
//                  wheel's heading: positive when braking (1 = locked while moving), negative
//                  when the wheel spins faster than the ground (accelerating, wheelspin).
//   sidewaysSlip = slip angle in radians, atan(sideways speed / max(|ground speed|, 1 m/s)),
//                  positive when the patch slides to the wheel's right. 0.25 rad (14 degrees)
//                  is a clear skid; cornering within grip stays below about 0.15 with the
//                  default curve.
// Both describe the patch after this step's tyre impulses: near zero while the tyre grips.
//
// Units: m, kg, N, N m, degrees for the steer angle, rpm for the spin rate.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/WheelFrictionCurve.h"

namespace engine {

class Collider;
class RigidBody;
class PhysicsWorld;
namespace physics {
class VehicleSolver;
}

struct SuspensionSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N s/m
    float targetPosition = 0.5f;  // 0..1 of the travel
};

struct WheelHit {
    glm::vec3 point{0.0f};        // contact point on the ground
    glm::vec3 normal{0.0f};       // ground normal
    glm::vec3 forwardDir{0.0f};   // the tyre's rolling direction on the ground
    glm::vec3 sidewaysDir{0.0f};  // to the tyre's right on the ground
    float force = 0.0f;           // suspension force (N), the tyre's load
    float forwardSlip = 0.0f;     // see the header comment
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;  // the ground's collider
};

class WheelCollider : public ComponentT<WheelCollider> {
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider&) = default;
    ~WheelCollider() override;

    // Setters refuse NaN and out-of-range values with one error line and return false.
    float radius() const { return radius_; }
    bool setRadius(float metres);  // > 0
    float mass() const { return mass_; }
    bool setMass(float kg);  // > 0; the wheel's spin inertia is 0.5 * mass * radius²
    float suspensionDistance() const { return suspensionDistance_; }
    bool setSuspensionDistance(float metres);  // >= 0
    const SuspensionSpring& suspensionSpring() const { return spring_; }
    bool setSuspensionSpring(const SuspensionSpring& s);  // spring, damper >= 0, target 0..1
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    bool setForceAppPointDistance(float metres);
    float wheelDampingRate() const { return dampingRate_; }
    bool setWheelDampingRate(float newtonMetreSecondsPerRadian);  // >= 0
    // Top of the wheel's travel (its centre when fully compressed), in its object's space.
    const glm::vec3& center() const { return center_; }
    bool setCenter(const glm::vec3& local);
    const WheelFrictionCurve& forwardFriction() const { return forward_; }
    bool setForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& sidewaysFriction() const { return sideways_; }
    bool setSidewaysFriction(const WheelFrictionCurve& curve);

    float motorTorque() const { return motorTorque_; }
    bool setMotorTorque(float newtonMetres);  // any sign
    float brakeTorque() const { return brakeTorque_; }
    bool setBrakeTorque(float newtonMetres);  // >= 0
    float steerAngle() const { return steerAngle_; }
    bool setSteerAngle(float degrees);  // about the wheel's up axis; positive turns right

    // Spin rate in revolutions per minute, positive rolling forward.
    float rpm() const;
    bool isGrounded() const { return runtime_->grounded; }
    // False (hit untouched) while the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Wheel centre after suspension, and its rotation with steer and spin.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
    // The wheel centre of getWorldPose alone, for a caller that turns its model itself.
    glm::vec3 worldCenter() const;
    // The share of the car's mass this wheel carries, from the wheels' places around the
    // centre of mass.
    float sprungMass() const { return runtime_->sprungMass; }
    RigidBody* attachedRigidbody() const { return body_.value; }

    // The wheel solve runs stepsBelow sub-steps per physics step while the car is slower than
    // speedThreshold (m/s), stepsAbove otherwise (1..32 each; the default is 1 and 1). More
    // sub-steps follow fast changes of motor and brake torque more finely; the solve is stable
    // with one. A car uses the setting of its first wheel for all of its wheels.
    bool configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
    int substepsFor(float speed) const { return speed < substepThreshold_ ? stepsBelow_ : stepsAbove_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class physics::VehicleSolver;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        float spin = 0.0f;            // rad/s
        float spinAngle = 0.0f;       // degrees, for the pose
        glm::vec3 groundPoint{0.0f};  // the ground under the wheel, as a plane
        glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
        float sprungMass = 0.0f;
        bool grounded = false;
        WheelHit hit;
        float forwardSlip = 0.0f;  // as reported, after the last step
        float sidewaysSlip = 0.0f;
        float gripSlip = 0.0f;  // forward slip after the last step without the 1 m/s floor
    };

    RigidBody* findBody() const;
    void wakeCar();

    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float suspensionDistance_ = 0.3f;
    SuspensionSpring spring_;
    float forceAppPointDistance_ = 0.0f;
    float dampingRate_ = 0.25f;
    glm::vec3 center_{0.0f};
    WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 1;
    int stepsAbove_ = 1;

    physics::Fresh<Runtime> runtime_;
    // Set by the world: the car, and whether the wheel still has to find it.
    physics::Fresh<RigidBody*> body_;
    physics::Fresh<bool> attachPending_;
};

}  // namespace engine
