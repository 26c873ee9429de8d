#pragma once
// Turns traffic figures into a template's hierarchy:
//
//   <name>          RigidBody, BL_TrafficCar (cruising speed, engine sound, wheels, lamps)
//     Body          the body's box collider, from the ground clearance to the roof
//     Model         the body's boxes as one mesh
//     Wheel FL..RR  four wheel models, spun by the vehicle
//     Head Lamp L/R, Brake Lamp L/R, Signal FL/FR/RL/RR
//                   lamps: a light (for show only) with a small glowing mesh
#include "content/traffic/TrafficFigures.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
}

namespace content::traffic {

// The body boxes of the figures merged into one mesh, each box in its paint's colour.
engine::MeshPtr modelMesh(const TrafficFigures& figures);

// Builds the vehicle under root; `model` is the figures' modelMesh, shared by every copy.
void buildTrafficVehicle(engine::SceneObject& root, const TrafficFigures& figures, const engine::MeshPtr& model);

}  // namespace content::traffic
