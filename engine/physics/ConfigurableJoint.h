#pragma once
// A joint between this object's rigid body and another (or the world), with each of the
// three linear and three angular axes of the joint frame Locked, Limited or Free. Limited
// axes stop hard at their limits; a spring (with damper) on a limited axis also pulls it
// back towards the middle of its range. Enough for a chassis rig: e.g. a body shell on
// springs over a car's frame.
//
// The joint frame sits at `anchor` (this object's space) with its x along `axis` and its y
// along `secondaryAxis` (made perpendicular). The connected body's anchor is where that frame
// is on the connected body when the joint is first built. Angular limits in degrees; a limited
// angular y range is at most -90..90 unless angular x or z is free.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsLink.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

class RigidBody;
class PhysicsWorld;

enum class JointMotion { Locked, Limited, Free };

struct JointSpring {
    float spring = 0.0f;  // N/m, or N m/rad on angular axes
    float damper = 0.0f;  // N s/m, or N m s/rad
};

class ConfigurableJoint : public ComponentT<ConfigurableJoint> {
public:
    // Axis order: 0..2 linear x, y, z; 3..5 angular x, y, z.
    enum Axis { X = 0, Y = 1, Z = 2, AngularX = 3, AngularY = 4, AngularZ = 5 };

    ConfigurableJoint();
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    // Null connects to the world. A connected body that is destroyed leaves the joint inert.
    void setConnectedBody(RigidBody* body);
    RigidBody* connectedBody() const { return connected_.get(); }
    const glm::vec3& anchor() const { return anchor_; }
    bool setAnchor(const glm::vec3& local);
    bool setAxes(const glm::vec3& axis, const glm::vec3& secondaryAxis);  // non-parallel, finite
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    JointMotion motion(Axis a) const { return motion_[a]; }
    void setMotion(Axis a, JointMotion m);
    // Range of a limited axis: metres (linear) or degrees (angular); low <= high.
    bool setLimits(Axis a, float low, float high);
    float lowLimit(Axis a) const { return low_[a]; }
    float highLimit(Axis a) const { return high_[a]; }
    bool setSpring(Axis a, const JointSpring& s);  // spring, damper >= 0
    const JointSpring& spring(Axis a) const { return springs_[a]; }

    // Offset of the connected frame from this frame along each joint axis (m) and turn about
    // them (degrees), as last solved.
    glm::vec3 linearOffset() const;
    glm::vec3 angularOffset() const;
    bool active() const { return runtime_->constraint != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
        RigidBody* own = nullptr;
        RigidBody* other = nullptr;
        glm::vec3 ownCom{0.0f}, otherCom{0.0f};  // centres of mass the frames were made for
        glm::vec3 connectedAnchor{0.0f};         // in the connected object's space
        glm::quat connectedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool connectedAnchorSet = false;
    };

    bool build(PhysicsWorld& world);
    void release();
    bool uses(const RigidBody& body) const { return runtime_->own == &body || runtime_->other == &body; }
    void refreshFrames();
    void configure();
    void rebuild();

    Handle<RigidBody> connected_;
    bool connectedSet_ = false;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondary_{0.0f, 1.0f, 0.0f};
    bool enableCollision_ = false;
    JointMotion motion_[6] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked,
                              JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    float low_[6] = {0, 0, 0, 0, 0, 0};
    float high_[6] = {0, 0, 0, 0, 0, 0};
    JointSpring springs_[6];
    physics::Fresh<Runtime> runtime_;
};

}  // namespace engine
