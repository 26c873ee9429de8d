/*
 * Leans a car's body shell, either through a jointed rig built once at start or by turning the
 * shell in each physics step; legacy_ selects between the two. Start takes the body and lean
 * factors from the car, then tries the rig and falls back to the turning when no rig can be built.
 * Building copies the shell's colliders to the car first, hangs the shell under the rig and only
 * then destroys the shell's own colliders. With a rig in place, the ReEnable routine restarts the
 * rig body's interpolation after start and after each later enabling.
 */
#include "game/vehicle/effects/VX_Chassis.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

// Copies one collider onto another object, keeping its shape and settings.
void copyCollider(const engine::Collider& c, engine::SceneObject& to) {
    // The runtime type picks which copy is made; a collider of a type outside these four adds
    // nothing.
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) to.addComponent<engine::BoxCollider>(*box);
    else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) to.addComponent<engine::SphereCollider>(*sphere);
    else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) to.addComponent<engine::CapsuleCollider>(*capsule);
    else if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&c)) to.addComponent<engine::MeshCollider>(*mesh);
}

// Depth first, parents before children. An inactive object cuts off its whole subtree, and an
// object is listed once however many colliders it carries.
void objectsWithColliders(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<engine::Collider>()) out.push_back(&o);
    for (engine::Transform* c : o.transform().children()) objectsWithColliders(c->object(), out);
}

bool finiteAndNonZero(float v) { return std::isfinite(v) && !engine::math::approximately(v, 0.0f); }

}  // namespace

engine::RigidBody* VX_Chassis::rigBody() const { return rigBody_.get(); }

// Registers the routine under the name that start and onEnable later use to launch it.
void VX_Chassis::awake() { onRoutine("ReEnable", [this]() { return ReEnable(); }); }

void VX_Chassis::start() {
    VX_CarControllerV3* car = getComponentInParent<VX_CarControllerV3>(true);
    if (!car || !car->rigid) {
        engine::log::error("VX_Chassis '" + name() + "' is not part of a car with a body");
        setEnabled(false);
        return;
    }
    mainRigid = car->rigid;
    chassisVerticalLean = car->chassisVerticalLean;
    chassisHorizontalLean = car->chassisHorizontalLean;
    const VX_Settings* settings = VXSettings();
    legacy_ = settings && settings->dontUseChassisJoint;
    if (legacy_) return;
    // Without a settings asset the rig is still attempted, using whatever joint template
    // default-constructed settings hold.
    static const VX_Settings defaults;
    if (!BuildJointRig(*car, settings ? *settings : defaults)) {
        engine::log::error("VX_Chassis: no chassis joint template; the body leans without it");
        // From here on fixedUpdate does the leaning, so the car keeps a moving body even without a
        // rig.
        legacy_ = true;
        return;
    }
    startRoutine("ReEnable");
}

bool VX_Chassis::BuildJointRig(VX_CarControllerV3& car, const VX_Settings& settings) {
    auto recipe = settings.chassisJoint.get();
    // Checked before anything is changed, so a missing template leaves the shell and its colliders
    // as they were.
    if (!recipe) return false;
    engine::SceneObject& carRoot = car.object();
    // Must come before the shell is moved under the rig, because the copies take their placement
    // from where the shell's objects stand now.
    HandCollidersToBody(carRoot);

    engine::SceneObject& rig = scene().instantiate(*recipe, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &carRoot);
    rig.transform().setLocalPosition(glm::vec3(0.0f));
    rig.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    auto* body = rig.getComponentInChildren<engine::RigidBody>(true);
    auto* joint = rig.getComponentInChildren<engine::ConfigurableJoint>(true);
    if (!body || !joint) {
        engine::log::error("VX_Chassis: the chassis joint template needs a body and a joint");
        engine().destroy(rig);
        return false;
    }
    joint->setConnectedBody(mainRigid.get());
    transform().setParent(&rig.transform(), false);

    // The shell's own colliders now live on the car body; the rig must not collide.
    std::vector<engine::Collider*> left;
    object().getComponentsInChildren(left, true);
    for (engine::Collider* c : left) engine().destroy(*c);
    // The car's centre of mass as its controller places it (the body takes it from the
    // marker every physics step), raised by 1 m; the rig sits at the car's origin unturned.
    const glm::vec3 carCom =
        car.COM ? carRoot.transform().inverseTransformPoint(car.COM->transform().position()) : mainRigid->centerOfMass();
    // A marker at (0, -0.3, 0) in the car's space gives the rig body a centre of mass at (0, 0.7,
    // 0).
    body->setCenterOfMass(carCom + glm::vec3(0.0f, 1.0f, 0.0f));
    // Set last, so a failed build leaves the handle empty and usesJointRig stays false.
    rigBody_ = body;
    return true;
}

// Every collider object of the shell gets a twin under the car's "Colliders" object (its
// colliders only, at the same world placement and scale), so the car body keeps the shape.
void VX_Chassis::HandCollidersToBody(engine::SceneObject& carRoot) {
    engine::SceneObject& holder = scene().createObject(kCollidersName, &carRoot);
    holder.transform().setLocalPosition(glm::vec3(0.0f));
    std::vector<engine::SceneObject*> sources;
    // The list is complete before any object is moved, so the reparenting below cannot make the
    // walk skip or repeat one.
    objectsWithColliders(object(), sources);
    for (engine::SceneObject* source : sources) {
        if (source != &object()) {
            // A copy of the child list, since setParent changes the source's own list while the
            // loop runs. The shell itself is left out because its children already hang on it.
            const std::vector<engine::Transform*> children = source->transform().children();
            for (engine::Transform* c : children) c->setParent(&transform(), true);
        }
        engine::SceneObject& twin = scene().createObject(source->name(), &holder);
        twin.setLayer(source->layer());
        twin.transform().setPositionAndRotation(source->transform().position(), source->transform().rotation());
        // The world scale is used as a local one, which gives the same size as long as the car
        // root and the holder are unscaled.
        twin.transform().setLocalScale(source->transform().lossyScale());
        std::vector<engine::Collider*> colliders;
        source->getComponents(colliders);
        for (const engine::Collider* c : colliders) copyCollider(*c, twin);
    }
}

// Switches interpolation off until a physics step has passed, then on again. The body is checked
// after each wait because it may have been destroyed in the meantime.
engine::Routine VX_Chassis::ReEnable() {
    if (!getComponent<engine::ConfigurableJoint>()) co_await engine::nextFrame();
    if (!rigBody_) co_return;
    rigBody_->setInterpolation(engine::Interpolation::None);
    co_await engine::nextPhysicsStep();
    if (rigBody_) rigBody_->setInterpolation(engine::Interpolation::Interpolate);
}

// On the first enabling the rig does not exist yet, so nothing happens here and start launches the
// routine itself.
void VX_Chassis::onEnable() {
    if (rigBody_) startRoutine("ReEnable");
}

void VX_Chassis::fixedUpdate() {
    if (legacy_) LegacyChassis(time().deltaTime());
}

void VX_Chassis::LegacyChassis(float t) {
    if (!mainRigid) return;
    const glm::vec3 spin = mainRigid->angularVelocity();
    const float lerpBy = t * 3.0f;
    // Moves a share of the remaining gap per step, then limits the result to 3 degrees either way.
    // With t = 0.02 the share is 0.06, so a spin.x of 0.5 and a factor of 4 aim for 2 and take the
    // lean from 0 to 0.12.
    verticalLean = engine::math::clamp(engine::math::lerp(verticalLean, spin.x * chassisVerticalLean, lerpBy), -3.0f, 3.0f);
    const glm::vec3 localSpin = transform().inverseTransformDirection(spin);
    const float forward = mainRigid->transform().inverseTransformDirection(mainRigid->velocity()).z;
    // Rolling backwards flips the roll: a local yaw rate of 0.5 with a factor of 4 aims for 2
    // going forward and -2 in reverse. Standing still counts as forward.
    const float s = forward < 0.0f ? -1.0f : 1.0f;
    horizontalLean = engine::math::clamp(
        engine::math::lerp(horizontalLean, chassisHorizontalLean * localSpin.y * s, lerpBy), -3.0f, 3.0f);
    // The shell keeps its last rotation unless both leans are finite and not close to zero.
    if (!finiteAndNonZero(verticalLean) || !finiteAndNonZero(horizontalLean)) return;
    const float yaw = transform().localRotation().y + spin.z;
    transform().setLocalRotation(engine::math::euler(verticalLean, yaw, horizontalLean));
}

}  // namespace game
