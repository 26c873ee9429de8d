#pragma once
// A rigid body: gives its object mass and lets the physics world move it. The body's colliders
// (on its object and on descendants without a body of their own) form one compound shape; a
// lone collider sitting unturned at the centre of mass is used as the shape itself.
//
// The world writes the body's placement into its object's transform after every step;
// moving the transform from game code (a teleport) moves the body, keeping its velocity.
//
// Units: kg, m, s; velocities in m/s and rad/s, world space.
// Drag works per second like this: every step v *= 1 / (1 + drag * dt), and the same for the
// angular velocity with angularDrag. Drag 0 means no loss at all.
//
// Fast bodies are swept (continuous collision): a body that moves more than half its smallest
// extent in one step is stopped at the first thing its core sphere would pass through.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLink.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class WheelCollider;
class ConfigurableJoint;
namespace physics {
class ContactTracker;
class VehicleSolver;
}  // namespace physics

enum class ForceMode {
    Force,           // N, acts over the next physics step
    Acceleration,    // m/s², acts over the next physics step, whatever the mass
    Impulse,         // N s, applied at once
    VelocityChange,  // m/s, applied at once, whatever the mass
};

// Freezes of motion along or about world axes; combine with |.
enum class BodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 0x07,
    FreezeRotation = 0x38,
    FreezeAll = 0x3F,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(BodyConstraints set, BodyConstraints flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) == static_cast<std::uint8_t>(flag);
}

// Stored for rendering, which smooths the placement between physics steps.
enum class Interpolation { None, Interpolate, Extrapolate };

class RigidBody : public ComponentT<RigidBody> {
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    // Setters refuse NaN, infinite and out-of-range values with one error line and return false.
    float mass() const { return mass_; }
    bool setMass(float kg);  // > 0
    float drag() const { return drag_; }
    bool setDrag(float perSecond);  // >= 0
    float angularDrag() const { return angularDrag_; }
    bool setAngularDrag(float perSecond);  // >= 0
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    bool setMaxAngularVelocity(float radiansPerSecond);  // > 0
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    BodyConstraints constraints() const { return constraints_; }
    void setConstraints(BodyConstraints c);
    Interpolation interpolation() const { return interpolation_; }
    void setInterpolation(Interpolation i) { interpolation_ = i; }
    // Continuous collision for fast motion (on by default).
    bool continuousCollision() const { return ccd_; }
    void setContinuousCollision(bool on);

    glm::vec3 velocity() const;
    bool setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    bool setAngularVelocity(const glm::vec3& w);

    // Forces in world space (relative ones in the object's space). Force and Acceleration act
    // over the next physics step; Impulse and VelocityChange change the velocity at once.
    // Kinematic bodies ignore them.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local space. Until set it follows the colliders (volume
    // weighted). Moving it keeps the body's placement and motion: nothing jolts.
    glm::vec3 centerOfMass() const { return com_; }
    bool setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments about the centre of mass, in the object's axes (kg m²). Until set they
    // follow the colliders and the mass.
    glm::vec3 inertiaTensor() const { return inertia_; }
    bool setInertiaTensor(const glm::vec3& moments);
    void resetInertiaTensor();

    // The solid colliders that make up the body's shape (after the world's last sync).
    const std::vector<Collider*>& attachedColliders() const { return runtime_->children; }

    // Moves the body to this placement during the next physics step. A kinematic body gets the
    // velocity of that motion (it pushes what it meets); for other bodies it is a teleport.
    // Moving the transform instead always teleports (a kinematic body then has no velocity).
    bool movePosition(const glm::vec3& position);
    bool moveRotation(const glm::quat& rotation);

    // Velocity of a world point moving with the body.
    glm::vec3 getPointVelocity(const glm::vec3& worldPoint) const;
    glm::vec3 getRelativePointVelocity(const glm::vec3& localPoint) const;

    // A sleeping body is not simulated until something touches it, a force is added or it is
    // woken. A body falls asleep after 2 s with its speed below sleepThreshold (m/s) and its
    // angular speed below sleepThreshold (rad/s); 0 keeps it awake.
    void sleep();
    void wakeUp();
    bool isSleeping() const;
    float sleepThreshold() const { return sleepThreshold_; }
    bool setSleepThreshold(float threshold);  // >= 0

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class WheelCollider;
    friend class physics::ContactTracker;
    friend class physics::VehicleSolver;
    friend class ConfigurableJoint;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionShape> empty;  // stands in while the body has no collider
        physics::Link link;
        std::vector<Collider*> children;  // compound child i is children[i]
        std::vector<WheelCollider*> wheels;
        glm::vec3 appliedCom{0.0f};  // the centre of mass the Bullet body's frame sits at
        std::uint64_t seenVersion = ~0ull;
        bool pending = false;
        bool registered = false;
        // Velocities just before the last world step (impact speeds for contact callbacks).
        glm::vec3 preVelocity{0.0f};
        glm::vec3 preAngularVelocity{0.0f};
        glm::vec3 preCenter{0.0f};
        // Continuous collision: a sphere of this radius at this point of the body (its
        // centre-of-mass frame) is swept from the placement before the step to the one after
        // when the body moved farther than the threshold.
        float sweepThreshold = 0.0f;
        float sweepRadius = 0.0f;
        glm::vec3 sweepCenter{0.0f};
        glm::quat preRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // A pending movePosition/moveRotation.
        bool moveTo = false;
        glm::vec3 movePosition{0.0f};
        glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    btRigidBody* bullet() const { return runtime_->body.get(); }
    glm::vec3 preStepPointVelocity(const glm::vec3& p) const {
        return runtime_->preVelocity + glm::cross(runtime_->preAngularVelocity, p - runtime_->preCenter);
    }
    bool live() const { return runtime_->body != nullptr; }
    void ensureLive() const;
    // Rebuilds the compound from the children list and refreshes mass properties.
    void rebuildShape();
    void refreshMassProperties();
    btCollisionShape* chosenShape() const;  // the compound, or the one collider's own shape
    void useShape(btCollisionShape* shape);
    void forgetPairs();  // the pairs' collision algorithms are made again for a new shape
    void applyFlags();
    glm::vec3 autoCenter() const;
    glm::vec3 autoInertia() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    float sleepThreshold_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool ccd_ = true;
    bool comSet_ = false;
    bool inertiaSet_ = false;
    BodyConstraints constraints_ = BodyConstraints::None;
    Interpolation interpolation_ = Interpolation::None;
    glm::vec3 com_{0.0f};
    glm::vec3 inertia_{1.0f};
    glm::vec3 initialVelocity_{0.0f};  // used while the Bullet body does not exist yet
    glm::vec3 initialAngularVelocity_{0.0f};
    physics::Fresh<Runtime> runtime_;
};

}  // namespace engine
