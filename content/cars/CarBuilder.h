#pragma once
// Builds a drivable car's hierarchy under a template's root from its figures:
//
//   <car>                 rigid body, vehicle controller, player status
//     Body                body and cabin boxes (colliders), the dentable painted body mesh and its renderer
//       Cabin             the dentable glasshouse mesh and its renderer
//     COM                 centre-of-mass marker
//     Wheel Models        FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel, each a drawn wheel
//     Wheel Colliders     the same four names, each a physics wheel with its wheel component
//
// The root's origin is on the ground plane under the car's centre; +z is forward.
#include "content/cars/CarFigures.h"

namespace engine {
class SceneObject;
}

namespace content::cars {

void buildCar(engine::SceneObject& root, const CarFigures& figures);

// Height of a wheel object above the root's origin: the top of its travel, so that a car
// resting at half travel has its wheels' centres one radius above the ground.
float wheelMountHeight(const CarFigures& figures);

}  // namespace content::cars
