#pragma once
// Turns a body design into what the car is built from: the dentable mesh (paint, glass and
// trim surfaces), the boxes its colliders fill, where its lamps and tailpipe sit on its
// ends, and the points the race camera views it from.
#include <optional>

#include "content/cars/BodyDesign.h"
#include "content/cars/CarLamps.h"
#include "engine/physics/Bounds.h"

namespace content::cars {

struct BodyShape {
    BodyMeshData mesh;
    engine::Bounds bounds;      // the whole mesh
    engine::Bounds lowerBox;    // the lower body, sill to bonnet line: its collider
    engine::Bounds cabinBox;    // the glasshouse: its collider
    LampLayout lamps;
    glm::vec3 hoodCamera{0.0f}; // above the bonnet, just ahead of the windscreen
    glm::vec3 chaseCamera{0.0f};// the chase view's height and distance behind the car
};

BodyShape buildBodyShape(const BodyDesign& design);

// The z of a shell's front or rear surface at (x, y): the first section, walking in from
// that end, that covers the point; nothing when none does.
std::optional<float> endSurfaceZ(const std::vector<LoftKey>& keys, float x, float y, bool front);

}  // namespace content::cars
