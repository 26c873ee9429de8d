/*
 * Assembles a car under a root object: physics body and controller first, then the dentable body,
 * lamps, centre-of-mass marker, wheels and camera points, and last the controller's figures and
 * the optional bomb. The controller is created early because buildWheels and setUpController write
 * into it, storing the wheels they build and the figures they are given. The shape passed in must
 * come from the same figures, as the arches in its mesh are cut for the wheels placed here.
 */
#include "content/cars/CarBuilder.h"

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/bomb/Bomb.h"
#include "content/cars/BodyBuilder.h"
#include "content/cars/BodyMesh.h"
#include "content/cars/CarLamps.h"
#include "content/cars/EngineSounds.h"
#include "content/cars/Wheels.h"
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
// Used both for the spring's target and for wheelMountHeight; the two must agree, or a resting car
// would sit too high or too low against its drawn wheels.
constexpr float kTargetPosition = 0.5f;  // the suspension rests at half travel
constexpr const char* kPlayerTag = "Player";
const engine::Color kGlass{0.1f, 0.13f, 0.18f, 1.0f};
const engine::Color kTrim{0.08f, 0.08f, 0.09f, 1.0f};

// Sets only the name, parent and local position; a tag or layer is left to the caller.
engine::SceneObject& child(engine::SceneObject& parent, const std::string& name, const glm::vec3& at) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// Paint, glass and trim of one car: paint and glass shiny enough to catch the sun and a
// little of the sky, the trim (bumpers, grilles, sills) a dull black plastic.
engine::MaterialPtr paintMaterial(const CarFigures& figures) {
    auto m = engine::makeMaterial(figures.paint, std::string(figures.name) + " Paint");
    m->smoothness = 0.6f;
    m->reflection = 0.15f;
    return m;
}

engine::MaterialPtr glassMaterial() {
    auto m = engine::makeMaterial(kGlass, "Car Glass");
    m->smoothness = 0.85f;
    m->reflection = 0.35f;
    return m;
}

engine::MaterialPtr trimMaterial() {
    auto m = engine::makeMaterial(kTrim, "Car Trim");
    m->smoothness = 0.2f;
    return m;
}

// One dentable mesh for the whole body, drawn by the renderer on the same object with one
// material per surface (paint first: the garage paints material 0). Dents move the glass
// and the bumpers with the panels around them.
void buildBody(engine::SceneObject& root, const CarFigures& figures, const BodyShape& shape) {
    engine::SceneObject& body = child(root, "Body", glm::vec3(0.0f));
    // The body's colliders are what trigger volumes meet: they carry the player tag too.
    body.setTag(kPlayerTag);
    // Two boxes instead of one keep the space above the bonnet free, since the cabin box spans
    // only the glasshouse.
    body.addComponent<engine::BoxCollider>(shape.lowerBox.size(), shape.lowerBox.center());
    body.addComponent<engine::BoxCollider>(shape.cabinBox.size(), shape.cabinBox.center());
    // The index array is the surfaces' lists end to end, which is the layout the sub-mesh ranges
    // on the next line describe. Changing the order in one place means changing it in the other.
    auto& dentable = body.addComponent<game::VX_DeformableMesh>(shape.mesh.vertices, concatenatedTriangles(shape.mesh));
    dentable.mesh()->setSubMeshes(surfaceRanges(shape.mesh));
    auto& renderer = body.addComponent<engine::MeshRenderer>(dentable.mesh(), paintMaterial(figures));
    // The renderer is created with paint alone, then given the full list. Its order must match
    // Surface (Paint 0, Glass 1, Trim 2), because sub-mesh i is drawn with material i.
    renderer.setSharedMaterials({renderer.sharedMaterial(), glassMaterial(), trimMaterial()});
}

void setUpPhysicsWheel(engine::WheelCollider& wheel, const CarFigures& figures) {
    wheel.setRadius(figures.body.wheels.radius);
    wheel.setSuspensionDistance(figures.suspensionDistance);
    wheel.setSuspensionSpring({figures.spring, figures.damper, kTargetPosition});
    wheel.setForceAppPointDistance(0.1f);
    wheel.setWheelDampingRate(1.0f);
    wheel.setForwardFriction({0.3f, 1.0f, 0.8f, 0.6f, 1.5f});
    wheel.setSidewaysFriction({0.3f, 1.0f, 0.5f, 0.8f, 1.5f});
}

// Each wheel becomes two separate objects with the same name, a drawn model and a physics mount,
// in two groups under the root. The controller keeps a handle to both.
void buildWheels(engine::SceneObject& root, Controller& car, const CarFigures& figures) {
    engine::SceneObject& models = child(root, "Wheel Models", glm::vec3(0.0f));
    engine::SceneObject& colliders = child(root, "Wheel Colliders", glm::vec3(0.0f));
    // The slot arrays, kWheelNames and places share one index: front left, front right, rear left,
    // rear right. Reordering one alone would hand the controller the wrong wheel.
    engine::Handle<engine::SceneObject>* modelSlots[4] = {&car.FrontLeftWheelTransform, &car.FrontRightWheelTransform,
                                                          &car.RearLeftWheelTransform, &car.RearRightWheelTransform};
    engine::Handle<game::VX_WheelCollider>* wheelSlots[4] = {&car.FrontLeftWheelCollider, &car.FrontRightWheelCollider,
                                                             &car.RearLeftWheelCollider, &car.RearRightWheelCollider};
    const WheelLayout& layout = figures.body.wheels;
    // Half the track and half the wheelbase give the offsets from the origin: a 1.5 m track and
    // 2.5 m wheelbase put the wheels at x = ±0.75 and z = ±1.25.
    const float x = layout.track * 0.5f;
    const float z = layout.wheelbase * 0.5f;
    const glm::vec3 places[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    // One mesh and one material serve all four wheels; a change to either shows on every wheel of
    // the car.
    const engine::MeshPtr wheel = wheelMesh(figures.rims, layout.radius, figures.tyreWidth);
    const engine::MaterialPtr wheelMaterial = engine::makeMaterial({1, 1, 1, 1}, "Car Wheel");
    for (int i = 0; i < 4; ++i) {
        // The model's centre starts one radius up, so the tyre touches the ground plane before any
        // suspension movement.
        engine::SceneObject& model = child(models, kWheelNames[i], places[i] + glm::vec3(0, layout.radius, 0));
        model.addComponent<engine::MeshRenderer>(wheel, wheelMaterial);
        *modelSlots[i] = &model;
        const glm::vec3 mountAt = places[i] + glm::vec3(0, wheelMountHeight(figures), 0);
        engine::SceneObject& mount = child(colliders, kWheelNames[i], mountAt);
        // The physics wheel is added and configured before the game's wheel component joins it on
        // the same object.
        setUpPhysicsWheel(mount.addComponent<engine::WheelCollider>(), figures);
        *wheelSlots[i] = &mount.addComponent<game::VX_WheelCollider>();
    }
}

// Copies the figures across unchanged, except that the single antiRoll value goes to both axles
// and the sound clips are first made from the figures by engineClips.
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
    car.antiRollFrontHorizontal = figures.antiRoll;
    car.antiRollRearHorizontal = figures.antiRoll;
    const EngineClips clips = engineClips(figures);
    car.engineStartClip = clips.start;
    car.engineClipOn = clips.on;
    car.engineClipOff = clips.off;
    car.engineClipIdle = clips.idle;
    car.hornClip = clips.horn;
}

// The race camera's points: above the bonnet, looking down the road, and the chase
// view's height and distance behind the car.
void buildCameraPoints(engine::SceneObject& root, const BodyShape& shape) {
    child(root, "HoodCamera", shape.hoodCamera).addComponent<game::VX_HoodCamera>();
    child(root, "TPSCamera", shape.chaseCamera).addComponent<game::VX_TPSCamera>();
}

}  // namespace

// With a radius of 0.31 m and 0.2 m of travel the mount sits at 0.31 + 0.2 * 0.5 = 0.41 m; half
// the travel, 0.1 m, then brings the wheel's centre down to 0.31 m.
float wheelMountHeight(const CarFigures& figures) {
    return figures.body.wheels.radius + figures.suspensionDistance * kTargetPosition;
}

void buildCar(engine::SceneObject& root, const CarFigures& figures, const BodyShape& shape) {
    // Must precede addCarLamps, whose objects copy their parent's layer when they are created.
    root.setLayer(kPlayerLayer);
    root.setTag(kPlayerTag);
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(figures.mass);
    body.setDrag(figures.drag);
    body.setAngularDrag(0.05f);

    auto& car = root.addComponent<Controller>();
    root.addComponent<game::BL_PlayerHandler>();
    buildBody(root, figures, shape);
    // Lamps before the controller wakes: it lists them by type when it is created.
    cars::addCarLamps(root, shape.lamps);
    // The marker is an empty child whose position carries the figure; the controller gets the
    // object, not the coordinates.
    car.COM = &child(root, "COM", figures.centerOfMass);
    buildWheels(root, car, figures);
    buildCameraPoints(root, shape);
    setUpController(car, figures);
    // The bomb's point is 0.15 m above the top of the cabin box, on the centre line and midway
    // along the cabin, so it follows each body's own roof height.
    if (figures.carriesBomb) addBomb(root, {0.0f, shape.cabinBox.max.y + 0.15f, shape.cabinBox.center().z});
}

}  // namespace content::cars
