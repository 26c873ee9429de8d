#pragma once
// Turns traffic figures into a template's hierarchy:
//
//   <name>          RigidBody, BL_TrafficCar (cruising speed, engine sound, wheels, lamps)
//     Body          the body's box collider, from the ground clearance to the roof
//     Model         the lofted shell and its details as one vertex-coloured mesh, with a
//                   coarser one for far away
//     Wheel FL..RR  four wheel models (round tyres with hubs), spun by the vehicle
//     Head Lamp L/R, Brake Lamp L/R, Signal FL/FR/RL/RR
//                   lamps: a light (for show only) with a small glowing mesh
#include "content/traffic/TrafficFigures.h"
#include "engine/render/Mesh.h"

namespace engine {
class SceneObject;
}

namespace content::traffic {

// The drawn meshes of one vehicle kind, shared by every copy of its template.
struct TrafficMeshes {
    engine::MeshPtr model;     // the shell in its paint, glass and trim colours
    engine::MeshPtr farModel;  // the same shell with fewer sections, for far away
    engine::MeshPtr wheel;     // one wheel, one metre across (each wheel model scales it)
};

TrafficMeshes trafficMeshes(const TrafficFigures& figures);

// Builds the vehicle under root.
void buildTrafficVehicle(engine::SceneObject& root, const TrafficFigures& figures, const TrafficMeshes& meshes);

}  // namespace content::traffic
