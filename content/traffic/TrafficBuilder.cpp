#include "content/traffic/TrafficBuilder.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/traffic/TrafficSounds.h"
#include "engine/assets/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/traffic/BL_TrafficCar.h"

namespace content::traffic {
namespace {

using engine::Color;

const Color kGlass{0.12f, 0.15f, 0.2f, 1.0f};
const Color kTrim{0.15f, 0.15f, 0.16f, 1.0f};
const Color kHeadLamp{1.0f, 0.97f, 0.85f, 1.0f};
const Color kBrakeLamp{0.95f, 0.05f, 0.03f, 1.0f};
const Color kSignalLamp{1.0f, 0.55f, 0.05f, 1.0f};

// What every traffic vehicle shares: one paint material (the mesh carries the colours),
// the wheel, and the lamps' glowing meshes, each in an unlit material of its colour.
struct SharedLooks {
    engine::MaterialPtr paint = engine::makeMaterial({1, 1, 1, 1}, "TrafficPaint");
    engine::MeshPtr wheel = engine::makeBox({0.25f, 1.0f, 1.0f}, {0.07f, 0.07f, 0.07f, 1.0f});
    engine::MaterialPtr wheelMaterial = engine::makeMaterial({1, 1, 1, 1}, "TrafficWheel");
    engine::MeshPtr lamp = engine::makeBox({0.28f, 0.14f, 0.05f});
    engine::MaterialPtr headGlow = glow(kHeadLamp, "TrafficHeadLamp");
    engine::MaterialPtr brakeGlow = glow(kBrakeLamp, "TrafficBrakeLamp");
    engine::MaterialPtr signalGlow = glow(kSignalLamp, "TrafficSignalLamp");

    static engine::MaterialPtr glow(const Color& c, const char* name) {
        auto m = engine::makeMaterial(c, name);
        m->lit = false;
        return m;
    }
};

const SharedLooks& shared() {
    static const SharedLooks looks;
    return looks;
}

engine::SceneObject& child(engine::SceneObject& parent, const char* name, const glm::vec3& at) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

Color colorOf(const TrafficFigures& f, ModelBox::Paint paint) {
    switch (paint) {
        case ModelBox::Paint::Body: return f.bodyColor;
        case ModelBox::Paint::Glass: return kGlass;
        case ModelBox::Paint::Trim: return kTrim;
    }
    return f.bodyColor;
}

void addWheels(engine::SceneObject& root, game::BL_TrafficCar& car, const TrafficFigures& f) {
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    const float x = f.size.x * 0.5f - 0.15f;
    const float z = f.wheelbase * 0.5f;
    const glm::vec3 places[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& wheel = child(root, names[i], places[i] + glm::vec3(0, f.wheelRadius, 0));
        wheel.transform().setLocalScale(glm::vec3(1.0f, 2.0f * f.wheelRadius, 2.0f * f.wheelRadius));
        wheel.addComponent<engine::MeshRenderer>(shared().wheel, shared().wheelMaterial);
        car.wheelModels.emplace_back(&wheel);
    }
}

engine::Light& addLamp(engine::SceneObject& root, const char* name, const glm::vec3& at, engine::LightType type,
                       const Color& color, const engine::MaterialPtr& glow) {
    engine::SceneObject& o = child(root, name, at);
    if (at.z < 0.0f) o.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // rear lamps face back
    auto& light = o.addComponent<engine::Light>();
    light.type = type;
    light.color = color;
    light.setRange(type == engine::LightType::Spot ? 25.0f : 3.0f);
    light.setIntensity(0.0f);
    auto& mesh = o.addComponent<engine::MeshRenderer>(shared().lamp, glow);
    mesh.setEnabled(false);  // glows only while lit
    return light;
}

void addLamps(engine::SceneObject& root, game::BL_TrafficCar& car, const TrafficFigures& f) {
    const float front = f.size.z * 0.5f + 0.03f;
    const float x = f.size.x * 0.5f - 0.3f;
    const float edge = f.size.x * 0.5f - 0.06f;
    const float y = f.lampHeight;
    const SharedLooks& looks = shared();
    using engine::LightType;
    car.headLights = {&addLamp(root, "Head Lamp L", {-x, y, front}, LightType::Spot, kHeadLamp, looks.headGlow),
                      &addLamp(root, "Head Lamp R", {x, y, front}, LightType::Spot, kHeadLamp, looks.headGlow)};
    car.brakeLights = {&addLamp(root, "Brake Lamp L", {-x, y, -front}, LightType::Point, kBrakeLamp, looks.brakeGlow),
                       &addLamp(root, "Brake Lamp R", {x, y, -front}, LightType::Point, kBrakeLamp, looks.brakeGlow)};
    const float signalY = y + 0.15f;
    car.signalLights = {
        &addLamp(root, "Signal FL", {-edge, signalY, front}, LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal FR", {edge, signalY, front}, LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal RL", {-edge, signalY, -front}, LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal RR", {edge, signalY, -front}, LightType::Point, kSignalLamp, looks.signalGlow)};
}

}  // namespace

engine::MeshPtr modelMesh(const TrafficFigures& figures) {
    auto mesh = std::make_shared<engine::Mesh>(std::string(figures.name) + "_Model");
    for (const ModelBox& box : figures.model)
        mesh->append(*engine::makeBox(box.size, colorOf(figures, box.paint)),
                     glm::translate(glm::mat4(1.0f), box.center));
    return mesh;
}

void buildTrafficVehicle(engine::SceneObject& root, const TrafficFigures& f, const engine::MeshPtr& model) {
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(f.mass);
    auto& car = root.addComponent<game::BL_TrafficCar>();
    car.maximumSpeed = f.cruisingSpeed;
    car.engineSound = engine::ClipRegistry::instance().find(f.engineClip);

    // The collider stops short of the road: any contact counts as a crash.
    const float height = f.size.y - f.groundClearance;
    engine::SceneObject& bodyObject = child(root, "Body", {0.0f, f.groundClearance + height * 0.5f, 0.0f});
    car.bodyCollider = &bodyObject.addComponent<engine::BoxCollider>(glm::vec3(f.size.x, height, f.size.z));

    child(root, "Model", glm::vec3(0.0f)).addComponent<engine::MeshRenderer>(model, shared().paint);
    addWheels(root, car, f);
    addLamps(root, car, f);
}

}  // namespace content::traffic
