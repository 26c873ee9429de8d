// The wheel-component generation tool: builds one physics wheel and wheel component per
// wheel model, sized from the model's renderers, under a "Wheel Colliders" object. A set-up
// tool for building car assets; nothing calls it during play.
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {
namespace {

// Half the height of the model's renderer that reaches furthest along the car's length,
// ignoring the car body's own renderer.
std::optional<float> wheelHalfHeight(const engine::SceneObject& model, const engine::SceneObject& car) {
    std::vector<engine::MeshRenderer*> renderers;
    model.getComponentsInChildren(renderers, true);
    std::optional<engine::Bounds> largest;
    for (const engine::MeshRenderer* r : renderers) {
        if (&r->object() == &car) continue;
        const engine::Bounds b = r->bounds();
        // Compares sizes along z, which matches the car's length only while the car is unrotated;
        // the caller straightens it first. On a tie the first renderer found is kept.
        if (!largest || b.size().z > largest->size().z) largest = b;
    }
    // With no usable renderer the caller skips setting the radius, and the wheel keeps its
    // default.
    if (!largest) return std::nullopt;
    return largest->extents().y;
}

// Each generated wheel gets the same starting values; only the radius depends on the model.
void configure(engine::WheelCollider& wheel) {
    wheel.setSuspensionSpring({40000.0f, 1500.0f, 0.5f});
    wheel.setSuspensionDistance(0.2f);
    wheel.setForceAppPointDistance(0.1f);
    wheel.setMass(40.0f);
    wheel.setWheelDampingRate(1.0f);
    wheel.setForwardFriction({0.3f, 1.0f, 0.8f, 0.6f, 1.5f});
    wheel.setSidewaysFriction({0.3f, 1.0f, 0.5f, 0.8f, 1.5f});
}

}  // namespace

// Straightens the car, builds one collider object per model under a holder, assigns the results to
// the corner and extra slots, then restores the rotation. The order of models matters, because the
// slots are filled by position afterwards.
void VX_CarControllerV3::CreateWheelColliders() {
    std::vector<engine::SceneObject*> models{FrontLeftWheelTransform.get(), FrontRightWheelTransform.get(),
                                             RearLeftWheelTransform.get(), RearRightWheelTransform.get()};
    // The extras are added only if the first one is set; unset ones after it are skipped in the
    // build loop.
    if (!ExtraRearWheelsTransform.empty() && ExtraRearWheelsTransform.front())
        for (const auto& extra : ExtraRearWheelsTransform) models.push_back(extra.get());
    // Checked before anything is created or rotated, so this return leaves the car untouched.
    if (!models.front()) {
        engine::log::error(
            "You haven't choose your Wheel Models. Please select all of your Wheel Models before creating Wheel "
            "Colliders. Script needs to know their sizes and positions, aye?");
        return;
    }

    engine::Transform& car = transform();
    const glm::quat savedRotation = car.rotation();
    // Model bounds are measured along the axes, so a turned car would give wrong wheel sizes.
    car.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::SceneObject& holder = scene().createObject("Wheel Colliders", &object());
    holder.transform().setLocalPosition(glm::vec3(0.0f));
    holder.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    holder.transform().setLocalScale(glm::vec3(1.0f));

    for (engine::SceneObject* model : models) {
        if (!model) continue;
        engine::SceneObject& w = scene().createObject(model->name());
        // Takes the place from the model but the rotation from the car, so a model's own rotation
        // does not tilt the wheel.
        w.transform().setPositionAndRotation(model->transform().position(), car.rotation());
        w.transform().setParent(&holder.transform());
        // Set after parenting so that the scale of 1 is relative to the holder.
        w.transform().setLocalScale(glm::vec3(1.0f));
        auto& physicsWheel = w.addComponent<engine::WheelCollider>();
        const float scaleY = car.localScale().y;
        // The measured half height includes the car's scale, which the collider inherits, so it is
        // divided out: 0.7 on a car scaled by 2 gives a radius of 0.35. The zero checks avoid a
        // useless radius and a division by zero.
        if (auto halfHeight = wheelHalfHeight(*model, object()); halfHeight && *halfHeight > 0.0f && scaleY > 0.0f)
            physicsWheel.setRadius(*halfHeight / scaleY);
        w.addComponent<VX_WheelCollider>();
        configure(physicsWheel);
    }

    std::vector<VX_WheelCollider*> found;
    object().getComponentsInChildren(found, true);
    engine::Handle<VX_WheelCollider>* corners[4] = {&FrontLeftWheelCollider, &FrontRightWheelCollider,
                                                    &RearLeftWheelCollider, &RearRightWheelCollider};
    // Matching is by position, so it relies on the wheels being found in the order front left,
    // front right, rear left, rear right, then extras.
    for (size_t i = 0; i < 4 && i < found.size(); ++i) *corners[i] = found[i];
    // Makes one empty slot per extra model; found[4] goes into slot 0, found[5] into slot 1, and
    // slots without a wheel stay null.
    ExtraRearWheelsCollider.assign(ExtraRearWheelsTransform.size(), nullptr);
    for (size_t i = 4; i < found.size() && i - 4 < ExtraRearWheelsCollider.size(); ++i)
        ExtraRearWheelsCollider[i - 4] = found[i];

    // An early return added anywhere after the car was straightened would leave it facing the
    // wrong way.
    car.setRotation(savedRotation);
}

}  // namespace game
