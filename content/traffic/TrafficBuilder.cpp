#include "content/traffic/TrafficBuilder.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "content/cars/BodyBuilder.h"
#include "content/cars/Loft.h"
#include "content/cars/Wheels.h"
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
const Color kHub{0.55f, 0.56f, 0.58f, 1.0f};
// Below these shares of the picture's height a vehicle is drawn coarser, and then without
// its wheels (a few pixels tall, they would be a dark smudge under it anyway).
constexpr float kFarModelBelow = 0.08f;
constexpr float kNoWheelsBelow = 0.025f;
const Color kHeadLamp{1.0f, 0.97f, 0.85f, 1.0f};
const Color kBrakeLamp{0.95f, 0.05f, 0.03f, 1.0f};
const Color kSignalLamp{1.0f, 0.55f, 0.05f, 1.0f};

// What every traffic vehicle shares: one paint material (the mesh carries the colours),
// the wheel, and the lamps' glowing meshes, each in an unlit material of its colour.
struct SharedLooks {
    engine::MaterialPtr paint = engine::makeMaterial({1, 1, 1, 1}, "TrafficPaint");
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

// The shell at a level of detail: how many sections along it and segments round its corners.
cars::BodyMeshData shellData(const TrafficFigures& f, int cornerSegments, float stationGap, int archSamples) {
    cars::BodyMeshData data;
    const float axle = f.wheelbase * 0.5f;
    const float archRadius = f.wheelRadius + 0.05f;
    for (const ShellPart& part : f.shell) {
        cars::LoftOptions o;
        o.cornerSegments = cornerSegments;
        o.maxStationGap = stationGap;
        o.archSamples = archSamples;
        o.frontCap = part.frontCap;
        o.rearCap = part.rearCap;
        if (part.wheelArches) o.arches = {{axle, f.wheelRadius, archRadius}, {-axle, f.wheelRadius, archRadius}};
        cars::addLoft(data, part.keys, o);
    }
    for (const cars::Detail& d : f.details) {
        data.addBox(d.surface, d.size, d.center);
        if (d.mirrored) data.addBox(d.surface, d.size, {-d.center.x, d.center.y, d.center.z});
    }
    return data;
}

// Where a lamp at (x, y) meets the front or rear of the shell, a little proud of it: on a
// part that reaches that end of the vehicle (a lorry's cab in front, not behind it), else
// at the size's end (the lorry's tail lamps under its box, on the chassis).
glm::vec3 onEnd(const TrafficFigures& f, float x, float y, bool front) {
    const float end = front ? f.size.z * 0.5f : -f.size.z * 0.5f;
    float z = end;
    for (const ShellPart& part : f.shell) {
        if (part.keys.empty()) continue;
        const float partEnd = front ? part.keys.back().section.z : part.keys.front().section.z;
        if (std::abs(partEnd - end) > 0.5f) continue;
        if (const std::optional<float> at = cars::endSurfaceZ(part.keys, x, y, front)) {
            z = *at;
            break;
        }
    }
    return {x, y, z + (front ? 0.03f : -0.03f)};
}

void addWheels(engine::SceneObject& root, game::BL_TrafficCar& car, const TrafficFigures& f,
               const engine::MeshPtr& mesh) {
    const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    const float x = f.size.x * 0.5f - 0.15f;
    const float z = f.wheelbase * 0.5f;
    const glm::vec3 places[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& wheel = child(root, names[i], places[i] + glm::vec3(0, f.wheelRadius, 0));
        wheel.transform().setLocalScale(glm::vec3(1.0f, 2.0f * f.wheelRadius, 2.0f * f.wheelRadius));
        auto& renderer = wheel.addComponent<engine::MeshRenderer>(mesh, shared().wheelMaterial);
        renderer.lods = {{nullptr, kNoWheelsBelow}};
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
    const float x = f.size.x * 0.5f - 0.3f;
    const float edge = f.size.x * 0.5f - 0.12f;
    const float y = f.lampHeight;
    const float signalY = y + 0.15f;
    const SharedLooks& looks = shared();
    using engine::LightType;
    car.headLights = {&addLamp(root, "Head Lamp L", onEnd(f, -x, y, true), LightType::Spot, kHeadLamp, looks.headGlow),
                      &addLamp(root, "Head Lamp R", onEnd(f, x, y, true), LightType::Spot, kHeadLamp, looks.headGlow)};
    car.brakeLights = {
        &addLamp(root, "Brake Lamp L", onEnd(f, -x, y, false), LightType::Point, kBrakeLamp, looks.brakeGlow),
        &addLamp(root, "Brake Lamp R", onEnd(f, x, y, false), LightType::Point, kBrakeLamp, looks.brakeGlow)};
    car.signalLights = {
        &addLamp(root, "Signal FL", onEnd(f, -edge, signalY, true), LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal FR", onEnd(f, edge, signalY, true), LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal RL", onEnd(f, -edge, signalY, false), LightType::Point, kSignalLamp, looks.signalGlow),
        &addLamp(root, "Signal RR", onEnd(f, edge, signalY, false), LightType::Point, kSignalLamp, looks.signalGlow)};
}

}  // namespace

TrafficMeshes trafficMeshes(const TrafficFigures& f) {
    const std::array<Color, cars::kSurfaceCount> colours{f.bodyColor, kGlass, f.trimColor};
    const std::string name = std::string(f.name) + "_Model";
    TrafficMeshes m;
    m.model = cars::colouredMesh(shellData(f, 2, 1.5f, 4), colours, name.c_str());
    m.farModel = cars::colouredMesh(shellData(f, 1, 3.0f, 2), colours, (name + "_Far").c_str());
    m.wheel = cars::plainWheelMesh(0.5f, 0.25f, kHub);
    return m;
}

void buildTrafficVehicle(engine::SceneObject& root, const TrafficFigures& f, const TrafficMeshes& meshes) {
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(f.mass);
    auto& car = root.addComponent<game::BL_TrafficCar>();
    car.maximumSpeed = f.cruisingSpeed;
    car.engineSound = engine::ClipRegistry::instance().find(f.engineClip);

    // The collider stops short of the road: any contact counts as a crash.
    const float height = f.size.y - f.groundClearance;
    engine::SceneObject& bodyObject = child(root, "Body", {0.0f, f.groundClearance + height * 0.5f, 0.0f});
    car.bodyCollider = &bodyObject.addComponent<engine::BoxCollider>(glm::vec3(f.size.x, height, f.size.z));

    auto& model = child(root, "Model", glm::vec3(0.0f)).addComponent<engine::MeshRenderer>(meshes.model, shared().paint);
    model.lods = {{meshes.farModel, kFarModelBelow}};
    addWheels(root, car, f, meshes.wheel);
    addLamps(root, car, f);
}

}  // namespace content::traffic
