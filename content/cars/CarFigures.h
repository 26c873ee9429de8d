#pragma once
// The figures that make one drivable car: body, wheels, engine, gearbox and brakes. The car
// builder turns the figures into a template's hierarchy.
#include <glm/glm.hpp>

#include "content/cars/BodyDesign.h"
#include "content/cars/Wheels.h"
#include "engine/core/Color.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace content::cars {

struct CarFigures {
    const char* name = "";  // the template name, also the root object's name

    // Body: its shape (and the wheels its arches are cut for), mass and paint.
    BodyDesign body;
    float mass = 1200.0f;                       // kg
    glm::vec3 centerOfMass{0.0f, 0.15f, 0.1f};  // m, car-local marker; low, for the tyres' high grip
    float drag = 0.02f;                         // 1/s, the body's linear drag
    engine::Color paint{0.78f, 0.06f, 0.05f, 1.0f};  // the body's colour

    // Wheels: the layout is the body's; these are the tyres, rims and suspension.
    RimStyle rims = RimStyle::Classic;
    float tyreWidth = 0.22f;          // m
    float suspensionDistance = 0.2f;  // m of travel
    float spring = 40000.0f;          // N/m
    float damper = 3000.0f;           // N s/m
    float antiRoll = 5000.0f;         // N per unit of travel difference, both axles (the game keeps at least 5000)

    // Drivetrain.
    game::VX_CarControllerV3::WheelType drivetrain = game::VX_CarControllerV3::WheelType::FWD;
    float biasedRearPercent = 100.0f;  // % of torque to the rear axle when BIASED
    float engineTorque = 600.0f;       // N m per driven wheel before curve, clutch and inputs
    float maxEngineRPM = 7000.0f;      // rpm
    float minEngineRPM = 900.0f;       // rpm
    float maxspeed = 180.0f;           // km/h
    int totalGears = 5;
    float gearShiftingThreshold = 0.85f;  // share of each gear's slice of maxspeed
    float gearShiftingDelay = 0.35f;      // s
    float brakeTorque = 2500.0f;          // N m, full front brake per wheel (rear gets half)
    float steerAngle = 38.0f;             // degrees at a standstill
    float highspeedsteerAngle = 8.0f;     // degrees at highspeedsteerAngleAtspeed
    float highspeedsteerAngleAtspeed = 100.0f;  // km/h

    // Engine sound, synthesised from these: the on- and off-throttle loops fire `engineHz`
    // times a second at pitch 1 (the idle loop lower); cylinders set the pulses per cycle.
    float engineHz = 90.0f;
    int cylinders = 4;
    bool crossPlane = false;  // a V8 whose banks fire unevenly: the burble
    float exhaustHz = 420.0f; // the exhaust's main resonance

    // Bomb mode: the car carries the ticking bomb.
    bool carriesBomb = false;
};

}  // namespace content::cars
