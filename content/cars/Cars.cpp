#include "content/cars/Cars.h"

#include <memory>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarFigures.h"
#include "content/cars/EngineSounds.h"
#include "engine/assets/Registry.h"
#include "engine/core/SceneObject.h"

namespace content {
namespace {

using cars::CarFigures;
using WheelType = game::VX_CarControllerV3::WheelType;

// A light front-driven hatchback.
CarFigures hatchback(const char* name) {
    CarFigures s;
    s.name = name;
    s.paint = {0.78f, 0.06f, 0.05f, 1.0f};
    s.mass = 1100.0f;
    s.bodySize = {1.7f, 0.7f, 3.9f};
    s.cabinSize = {1.45f, 0.6f, 2.1f};
    s.cabinOffsetZ = -0.3f;
    s.centerOfMass = {0.0f, 0.15f, 0.15f};
    s.wheelbase = 2.5f;
    s.track = 1.48f;
    s.wheelRadius = 0.31f;
    s.spring = 35000.0f;
    s.damper = 3000.0f;
    s.drivetrain = WheelType::FWD;
    s.engineTorque = 1400.0f;
    s.maxspeed = 180.0f;
    s.totalGears = 5;
    s.brakeTorque = 2500.0f;
    s.steerAngle = 38.0f;
    s.engineHz = 95.0f;
    s.exhaustHz = 480.0f;
    return s;
}

// A heavy rear-driven muscle car.
CarFigures muscle(const char* name) {
    CarFigures s;
    s.name = name;
    s.paint = {0.08f, 0.2f, 0.62f, 1.0f};
    s.mass = 1650.0f;
    s.bodySize = {1.9f, 0.75f, 4.8f};
    s.cabinSize = {1.5f, 0.5f, 2.0f};
    s.cabinOffsetZ = -0.4f;
    s.centerOfMass = {0.0f, 0.15f, 0.1f};
    s.wheelbase = 2.8f;
    s.track = 1.6f;
    s.wheelRadius = 0.34f;
    s.spring = 50000.0f;
    s.damper = 4500.0f;
    s.drivetrain = WheelType::RWD;
    s.engineTorque = 2100.0f;
    s.maxEngineRPM = 6500.0f;
    s.maxspeed = 240.0f;
    s.totalGears = 6;
    s.brakeTorque = 3500.0f;
    s.steerAngle = 35.0f;
    s.highspeedsteerAngle = 7.0f;
    s.engineHz = 110.0f;
    s.cylinders = 8;
    s.crossPlane = true;
    s.exhaustHz = 300.0f;
    return s;
}

CarFigures sedan() {
    CarFigures s = hatchback("Car_Sedan");
    s.paint = {0.62f, 0.65f, 0.7f, 1.0f};
    s.mass = 1350.0f;
    s.bodySize = {1.8f, 0.72f, 4.6f};
    s.wheelbase = 2.7f;
    s.engineTorque = 1500.0f;
    s.maxspeed = 200.0f;
    s.brakeTorque = 3000.0f;
    s.engineHz = 85.0f;
    s.exhaustHz = 400.0f;
    return s;
}

CarFigures coupe() {
    CarFigures s = muscle("Car_Coupe");
    s.paint = {0.95f, 0.72f, 0.08f, 1.0f};
    s.mass = 1400.0f;
    s.bodySize = {1.85f, 0.65f, 4.4f};
    s.wheelbase = 2.6f;
    s.engineTorque = 1800.0f;
    s.maxspeed = 220.0f;
    s.brakeTorque = 3200.0f;
    s.engineHz = 130.0f;
    s.cylinders = 6;
    s.crossPlane = false;
    s.exhaustHz = 380.0f;
    return s;
}

CarFigures suv() {
    CarFigures s = muscle("Car_SUV");
    s.paint = {0.1f, 0.34f, 0.2f, 1.0f};
    s.mass = 2000.0f;
    s.bodySize = {1.95f, 0.95f, 4.7f};
    s.bodyBottom = 0.35f;
    s.cabinSize = {1.75f, 0.65f, 2.6f};
    s.centerOfMass = {0.0f, 0.25f, 0.1f};
    s.wheelRadius = 0.38f;
    s.spring = 60000.0f;
    s.damper = 5500.0f;
    s.drivetrain = WheelType::AWD;
    s.engineTorque = 2100.0f;  // split over four wheels
    s.maxspeed = 230.0f;
    s.brakeTorque = 4200.0f;
    s.engineHz = 100.0f;
    s.cylinders = 6;
    s.crossPlane = false;
    s.exhaustHz = 320.0f;
    return s;
}

CarFigures supercar() {
    CarFigures s = muscle("Car_Supercar");
    s.paint = {0.95f, 0.42f, 0.05f, 1.0f};
    s.mass = 1450.0f;
    s.bodySize = {1.95f, 0.55f, 4.5f};
    s.bodyBottom = 0.2f;
    s.cabinSize = {1.35f, 0.4f, 1.6f};
    s.centerOfMass = {0.0f, 0.12f, -0.1f};
    s.wheelbase = 2.65f;
    s.track = 1.65f;
    s.drivetrain = WheelType::BIASED;
    s.biasedRearPercent = 65.0f;
    s.engineTorque = 2600.0f;
    s.maxEngineRPM = 8000.0f;
    s.maxspeed = 300.0f;
    s.totalGears = 7;
    s.brakeTorque = 4000.0f;
    s.engineHz = 210.0f;
    s.cylinders = 10;
    s.crossPlane = false;
    s.exhaustHz = 650.0f;
    return s;
}

CarFigures bomb() {
    CarFigures s = hatchback("Car_Bomb");
    s.paint = {0.9f, 0.9f, 0.87f, 1.0f};
    s.mass = 1300.0f;
    s.engineTorque = 1500.0f;
    s.maxspeed = 200.0f;
    s.carriesBomb = true;
    return s;
}

void add(const CarFigures& figures) {
    cars::registerEngineClips(figures);
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = figures.name;
    recipe->build = [figures](engine::SceneObject& root) { cars::buildCar(root, figures); };
    engine::TemplateRegistry::instance().add(figures.name, recipe);
}

}  // namespace

void registerCars() {
    add(hatchback("Car_Hatchback"));
    add(sedan());
    add(coupe());
    add(muscle("Car_Muscle"));
    add(suv());
    add(supercar());
    add(bomb());
}

}  // namespace content
