#include "content/cars/CarBuilder.h"

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/bomb/Bomb.h"
#include "content/cars/BodyMesh.h"
#include "content/cars/CarLamps.h"
#include "content/cars/EngineSounds.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/damage/VX_DeformableMesh.h"

namespace content::cars {
namespace {

using Controller = game::VX_CarControllerV3;

constexpr const char* kWheelNames[4] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};
constexpr float kTargetPosition = 0.5f;  // the suspension rests at half travel
constexpr const char* kPlayerTag = "Player";
constexpr float kDentCellsPerMetre = 4.0f;  // grid fine enough for a dent to be a local patch
const engine::Color kGlass{0.12f, 0.15f, 0.2f, 1.0f};
const engine::Color kTyre{0.07f, 0.07f, 0.07f, 1.0f};
const engine::Color kHub{0.6f, 0.6f, 0.62f, 1.0f};

engine::SceneObject& child(engine::SceneObject& parent, const std::string& name, const glm::vec3& at) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// Paint and glass of one car: shiny enough to catch the sun and a little of the sky.
engine::MaterialPtr paintMaterial(const CarFigures& figures) {
    auto m = engine::makeMaterial(figures.paint, std::string(figures.name) + " Paint");
    m->smoothness = 0.6f;
    m->reflection = 0.15f;
    return m;
}

engine::MaterialPtr glassMaterial() {
    auto m = engine::makeMaterial(kGlass, "Car Glass");
    m->smoothness = 0.8f;
    m->reflection = 0.3f;
    return m;
}

// A dentable box drawn by a renderer on the same object (the renderer draws the mesh
// the dents rewrite).
void addDentableBox(engine::SceneObject& o, const glm::vec3& size, engine::MaterialPtr material) {
    const BodyMeshData box = subdividedBox(size, kDentCellsPerMetre);
    auto& dentable = o.addComponent<game::VX_DeformableMesh>(box.vertices, box.triangles);
    o.addComponent<engine::MeshRenderer>(dentable.mesh(), std::move(material));
}

void buildBody(engine::SceneObject& root, const CarFigures& figures) {
    const float bodyCentreY = figures.bodyBottom + figures.bodySize.y * 0.5f;
    engine::SceneObject& body = child(root, "Body", {0.0f, bodyCentreY, 0.0f});
    // The body's colliders are what trigger volumes meet: they carry the player tag too.
    body.setTag(kPlayerTag);
    body.addComponent<engine::BoxCollider>(figures.bodySize);
    const glm::vec3 cabinCentre{0.0f, (figures.bodySize.y + figures.cabinSize.y) * 0.5f, figures.cabinOffsetZ};
    body.addComponent<engine::BoxCollider>(figures.cabinSize, cabinCentre);
    addDentableBox(body, figures.bodySize, paintMaterial(figures));
    addDentableBox(child(body, "Cabin", cabinCentre), figures.cabinSize, glassMaterial());
}

// A tyre with a lighter hub, centred on the wheel model (which the wheel turns and steers).
engine::MeshPtr wheelMesh(float radius) {
    auto mesh = std::make_shared<engine::Mesh>("Car Wheel");
    mesh->append(*engine::makeBox({0.26f, 2.0f * radius, 2.0f * radius}, kTyre));
    mesh->append(*engine::makeBox({0.28f, radius, radius}, kHub));
    return mesh;
}

void setUpPhysicsWheel(engine::WheelCollider& wheel, const CarFigures& figures) {
    wheel.setRadius(figures.wheelRadius);
    wheel.setSuspensionDistance(figures.suspensionDistance);
    wheel.setSuspensionSpring({figures.spring, figures.damper, kTargetPosition});
    wheel.setForceAppPointDistance(0.1f);
    wheel.setWheelDampingRate(1.0f);
    wheel.setForwardFriction({0.3f, 1.0f, 0.8f, 0.6f, 1.5f});
    wheel.setSidewaysFriction({0.3f, 1.0f, 0.5f, 0.8f, 1.5f});
}

void buildWheels(engine::SceneObject& root, Controller& car, const CarFigures& figures) {
    engine::SceneObject& models = child(root, "Wheel Models", glm::vec3(0.0f));
    engine::SceneObject& colliders = child(root, "Wheel Colliders", glm::vec3(0.0f));
    engine::Handle<engine::SceneObject>* modelSlots[4] = {&car.FrontLeftWheelTransform, &car.FrontRightWheelTransform,
                                                          &car.RearLeftWheelTransform, &car.RearRightWheelTransform};
    engine::Handle<game::VX_WheelCollider>* wheelSlots[4] = {&car.FrontLeftWheelCollider, &car.FrontRightWheelCollider,
                                                             &car.RearLeftWheelCollider, &car.RearRightWheelCollider};
    const float x = figures.track * 0.5f;
    const float z = figures.wheelbase * 0.5f;
    const glm::vec3 places[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    const engine::MeshPtr wheel = wheelMesh(figures.wheelRadius);
    const engine::MaterialPtr wheelMaterial = engine::makeMaterial({1, 1, 1, 1}, "Car Wheel");
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& model = child(models, kWheelNames[i], places[i] + glm::vec3(0, figures.wheelRadius, 0));
        model.addComponent<engine::MeshRenderer>(wheel, wheelMaterial);
        *modelSlots[i] = &model;
        const glm::vec3 mountAt = places[i] + glm::vec3(0, wheelMountHeight(figures), 0);
        engine::SceneObject& mount = child(colliders, kWheelNames[i], mountAt);
        setUpPhysicsWheel(mount.addComponent<engine::WheelCollider>(), figures);
        *wheelSlots[i] = &mount.addComponent<game::VX_WheelCollider>();
    }
}

void setUpController(Controller& car, const CarFigures& figures) {
    car._wheelTypeChoise = figures.drivetrain;
    car.biasedWheelTorque = figures.biasedRearPercent;
    car.engineTorque = figures.engineTorque;
    car.maxEngineRPM = figures.maxEngineRPM;
    car.minEngineRPM = figures.minEngineRPM;
    car.maxspeed = figures.maxspeed;
    car.totalGears = figures.totalGears;
    car.gearShiftingThreshold = figures.gearShiftingThreshold;
    car.gearShiftingDelay = figures.gearShiftingDelay;
    car.brakeTorque = figures.brakeTorque;
    car.steerAngle = figures.steerAngle;
    car.highspeedsteerAngle = figures.highspeedsteerAngle;
    car.highspeedsteerAngleAtspeed = figures.highspeedsteerAngleAtspeed;
    const EngineClips clips = engineClips(figures);
    car.engineStartClip = clips.start;
    car.engineClipOn = clips.on;
    car.engineClipOff = clips.off;
    car.engineClipIdle = clips.idle;
    car.hornClip = clips.horn;
}

// The race camera's points: above the bonnet, looking down the road, and the chase
// view's height and distance behind the car.
void buildCameraPoints(engine::SceneObject& root, const CarFigures& figures) {
    const float bodyTop = figures.bodyBottom + figures.bodySize.y;
    const float bonnetZ = figures.cabinOffsetZ + figures.cabinSize.z * 0.5f + 0.2f;
    child(root, "HoodCamera", {0.0f, bodyTop + 0.35f, bonnetZ}).addComponent<game::VX_HoodCamera>();
    const float behind = figures.bodySize.z * 0.5f + 4.5f;
    child(root, "TPSCamera", {0.0f, bodyTop + figures.cabinSize.y + 1.2f, -behind})
        .addComponent<game::VX_TPSCamera>();
}

}  // namespace

float wheelMountHeight(const CarFigures& figures) {
    return figures.wheelRadius + figures.suspensionDistance * kTargetPosition;
}

void buildCar(engine::SceneObject& root, const CarFigures& figures) {
    root.setLayer(kPlayerLayer);
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(figures.mass);
    body.setDrag(figures.drag);
    body.setAngularDrag(0.05f);

    auto& car = root.addComponent<Controller>();
    root.addComponent<game::BL_PlayerHandler>();
    buildBody(root, figures);
    // Lamps before the controller wakes: it lists them by type when it is created.
    cars::addCarLamps(root, {figures.bodySize, figures.bodyBottom});
    car.COM = &child(root, "COM", figures.centerOfMass);
    buildWheels(root, car, figures);
    buildCameraPoints(root, figures);
    setUpController(car, figures);
    if (figures.carriesBomb)
        addBomb(root, {0.0f, figures.bodyBottom + figures.bodySize.y + 0.15f, -figures.bodySize.z * 0.4f});
}

}  // namespace content::cars
