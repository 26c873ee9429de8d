#pragma once
// Builds a drivable car's hierarchy under a template's root from its figures:
//
//   <car>                 rigid body, vehicle controller, player status
//     Body                lower body and glasshouse boxes (colliders), the dentable body mesh and
//                         its renderer (materials: paint, glass, trim)
//     Headlight Left ...  the lamps, exhaust and blob shadow where the body has them (CarLamps)
//     COM                 centre-of-mass marker
//     Wheel Models        FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel, each a drawn wheel
//                         (tyre and rim)
//     Wheel Colliders     the same four names, each a physics wheel with its wheel component
//     HoodCamera, TPSCamera  the race camera's points
//
// The root's origin is on the ground plane under the car's centre; +z is forward.
#include "content/cars/BodyBuilder.h"
#include "content/cars/CarFigures.h"

namespace engine {
class SceneObject;
}

namespace content::cars {

// `shape` is buildBodyShape(figures.body), made once per template.
void buildCar(engine::SceneObject& root, const CarFigures& figures, const BodyShape& shape);

// Height of a wheel object above the root's origin: the top of its travel, so that a car
// resting at half travel has its wheels' centres one radius above the ground.
float wheelMountHeight(const CarFigures& figures);

}  // namespace content::cars
