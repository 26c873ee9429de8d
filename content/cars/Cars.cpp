#include "content/cars/Cars.h"

#include <memory>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarFigures.h"
#include "content/cars/EngineSounds.h"
#include "content/cars/Wheels.h"
#include "content/cars/bodies/BodyStyles.h"
#include "engine/assets/Registry.h"
#include "engine/core/SceneObject.h"

namespace content {
namespace {

using cars::CarFigures;
using WheelType = game::VX_CarControllerV3::WheelType;

// The catalogue's ladder, from the cheap hatchback to the supercar: each step is heavier
// on power than on weight, so quicker off the line and faster at the top (the SUV trades
// top speed for four-wheel drive's launch). Torques are per driven wheel before the gear
// curves; the drive test (content/drive) measures what they give.

// A light, front-driven city car: slow, but the most steering lock.
CarFigures hatchback(const char* name) {
    CarFigures s;
    s.name = name;
    s.body = cars::bodies::hatchback();
    s.rims = cars::RimStyle::Classic;
    s.tyreWidth = 0.2f;
    s.paint = {0.78f, 0.06f, 0.05f, 1.0f};
    s.mass = 1100.0f;
    s.centerOfMass = {0.0f, 0.15f, 0.15f};
    s.spring = 35000.0f;
    s.damper = 3000.0f;
    s.drivetrain = WheelType::FWD;
    s.engineTorque = 880.0f;
    s.maxEngineRPM = 6500.0f;
    s.maxspeed = 180.0f;
    s.totalGears = 5;
    s.brakeTorque = 2500.0f;
    s.steerAngle = 38.0f;
    s.highspeedsteerAngle = 8.0f;
    s.engineHz = 95.0f;
    s.exhaustHz = 480.0f;
    return s;
}

// A front-driven family saloon: a little more of everything.
CarFigures sedan() {
    CarFigures s;
    s.name = "Car_Sedan";
    s.body = cars::bodies::sedan();
    s.rims = cars::RimStyle::Spoke;
    s.paint = {0.62f, 0.65f, 0.7f, 1.0f};
    s.mass = 1380.0f;
    s.centerOfMass = {0.0f, 0.15f, 0.15f};
    s.spring = 38000.0f;
    s.damper = 3200.0f;
    s.drivetrain = WheelType::FWD;
    s.engineTorque = 1420.0f;
    s.maxEngineRPM = 6500.0f;
    s.maxspeed = 200.0f;
    s.totalGears = 6;
    s.brakeTorque = 2900.0f;
    s.steerAngle = 36.0f;
    s.highspeedsteerAngle = 8.0f;
    s.engineHz = 85.0f;
    s.exhaustHz = 400.0f;
    return s;
}

// A rear-driven six-cylinder coupe: livelier, and steadier at speed.
CarFigures coupe() {
    CarFigures s;
    s.name = "Car_Coupe";
    s.body = cars::bodies::coupe();
    s.rims = cars::RimStyle::Sport;
    s.tyreWidth = 0.24f;
    s.paint = {0.95f, 0.72f, 0.08f, 1.0f};
    s.mass = 1420.0f;
    s.centerOfMass = {0.0f, 0.14f, 0.05f};
    s.spring = 45000.0f;
    s.damper = 4000.0f;
    s.antiRoll = 6000.0f;
    s.drivetrain = WheelType::RWD;
    s.engineTorque = 2080.0f;
    s.maxEngineRPM = 7200.0f;
    s.maxspeed = 220.0f;
    s.totalGears = 6;
    s.brakeTorque = 3200.0f;
    s.steerAngle = 36.0f;
    s.highspeedsteerAngle = 9.0f;
    s.engineHz = 130.0f;
    s.cylinders = 6;
    s.exhaustHz = 380.0f;
    return s;
}

// A heavy, rear-driven V8: strong in a straight line, the least lock.
CarFigures muscle(const char* name) {
    CarFigures s;
    s.name = name;
    s.body = cars::bodies::muscle();
    s.rims = cars::RimStyle::Mesh;
    s.tyreWidth = 0.26f;
    s.paint = {0.08f, 0.2f, 0.62f, 1.0f};
    s.mass = 1720.0f;
    s.centerOfMass = {0.0f, 0.15f, 0.1f};
    s.spring = 50000.0f;
    s.damper = 4500.0f;
    s.drivetrain = WheelType::RWD;
    s.engineTorque = 2900.0f;
    s.maxEngineRPM = 6000.0f;
    s.maxspeed = 240.0f;
    s.totalGears = 6;
    s.brakeTorque = 3500.0f;
    s.steerAngle = 33.0f;
    s.highspeedsteerAngle = 7.0f;
    s.engineHz = 110.0f;
    s.cylinders = 8;
    s.crossPlane = true;
    s.exhaustHz = 300.0f;
    return s;
}

// A powerful four-wheel-drive SUV: the heaviest car, and the second quickest off the
// line, but tall and limited to a lower top speed than the muscle car.
CarFigures suv() {
    CarFigures s;
    s.name = "Car_SUV";
    s.body = cars::bodies::suv();
    s.rims = cars::RimStyle::Split;
    s.tyreWidth = 0.26f;
    s.paint = {0.1f, 0.34f, 0.2f, 1.0f};
    s.mass = 1900.0f;
    s.centerOfMass = {0.0f, 0.25f, 0.1f};
    s.spring = 60000.0f;
    s.damper = 5500.0f;
    s.antiRoll = 8000.0f;
    s.drivetrain = WheelType::AWD;
    s.engineTorque = 4400.0f;  // split over four wheels
    s.maxEngineRPM = 6200.0f;
    s.maxspeed = 230.0f;
    s.totalGears = 8;
    s.gearShiftingDelay = 0.25f;
    s.brakeTorque = 4300.0f;
    s.steerAngle = 34.0f;
    s.highspeedsteerAngle = 7.0f;
    s.engineHz = 100.0f;
    s.cylinders = 6;
    s.exhaustHz = 320.0f;
    return s;
}

// A mid-engined supercar with most of its drive at the rear: the quickest, fastest and
// best-braking car, with the sharpest steering at speed.
CarFigures supercar() {
    CarFigures s;
    s.name = "Car_Supercar";
    s.body = cars::bodies::supercar();
    s.rims = cars::RimStyle::Turbine;
    s.tyreWidth = 0.28f;
    s.paint = {0.95f, 0.42f, 0.05f, 1.0f};
    s.mass = 1450.0f;
    s.centerOfMass = {0.0f, 0.12f, -0.1f};
    s.spring = 55000.0f;
    s.damper = 5000.0f;
    s.antiRoll = 7000.0f;
    s.drivetrain = WheelType::BIASED;
    s.biasedRearPercent = 65.0f;
    s.engineTorque = 3300.0f;
    s.maxEngineRPM = 8500.0f;
    s.maxspeed = 300.0f;
    s.totalGears = 7;
    s.gearShiftingDelay = 0.15f;
    s.brakeTorque = 4600.0f;
    s.steerAngle = 36.0f;
    s.highspeedsteerAngle = 10.0f;
    s.engineHz = 210.0f;
    s.cylinders = 10;
    s.exhaustHz = 650.0f;
    return s;
}

// Bomb mode's car: the hatchback's body in white, a little stronger.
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
    // The body's mesh is worked out once; every car built from the template copies it.
    auto shape = std::make_shared<const cars::BodyShape>(cars::buildBodyShape(figures.body));
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = figures.name;
    recipe->build = [figures, shape](engine::SceneObject& root) { cars::buildCar(root, figures, *shape); };
    engine::TemplateRegistry::instance().add(figures.name, recipe);
}

}  // namespace

void registerCars() {
    cars::registerWheelTemplates();
    add(hatchback("Car_Hatchback"));
    add(sedan());
    add(coupe());
    add(muscle("Car_Muscle"));
    add(suv());
    add(supercar());
    add(bomb());
}

}  // namespace content
