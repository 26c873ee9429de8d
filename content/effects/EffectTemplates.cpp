/*
 * Registers three named recipes with the shared template registry. Each recipe stores a function
 * that adds components to the root object it is given, so registration itself builds no effect.
 * Registration has to run before a template is looked up by name.
 */
#include "content/effects/EffectTemplates.h"

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"
#include "game/vehicle/VX_Skidmarks.h"

namespace content {
namespace {

// The name is both the recipe's own name and its registry key, which keeps the two equal.
void add(const char* name, std::function<void(engine::SceneObject&)> build) {
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = name;
    recipe->build = std::move(build);
    engine::TemplateRegistry::instance().add(name, recipe);
}

// The material is created on each call, so changing one lamp's material leaves the others alone.
void buildProjector(engine::SceneObject& root) {
    auto& p = root.addComponent<engine::Projector>();
    p.fieldOfView = 40.0f;
    p.farClip = 12.0f;
    auto m = std::make_shared<engine::Material>("Light Pattern");
    m->blend = engine::BlendMode::Additive;
    m->lit = false;
    m->texture = engine::makeSoftDisc(64, 0.2f);
    p.material = m;
}

// A light shell: it may pitch and roll a few degrees on stiff springs and nothing else.
void buildChassisJoint(engine::SceneObject& root) {
    root.addComponent<engine::RigidBody>().setMass(150.0f);
    auto& joint = root.addComponent<engine::ConfigurableJoint>();
    // Both axes get the same 4 degree limit either way and the same spring; the remaining axes
    // keep the motion a new joint starts with.
    for (auto axis : {engine::ConfigurableJoint::AngularX, engine::ConfigurableJoint::AngularZ}) {
        joint.setMotion(axis, engine::JointMotion::Limited);
        joint.setLimits(axis, -4.0f, 4.0f);
        joint.setSpring(axis, {30000.0f, 1500.0f});
    }
}

}  // namespace

void registerEffectTemplates() {
    add("Skidmarks", [](engine::SceneObject& root) { root.addComponent<game::VX_Skidmarks>(); });
    add("HeadlightProjector", buildProjector);
    add("ChassisJoint", buildChassisJoint);
}

}  // namespace content
