#pragma once
// Projects its material onto the ground, like a headlight's beam on the road: the
// footprint of a view volume (field of view, aspect, far distance) along the
// object's +z where it meets the flat ground at groundHeight, drawn as a grid of
// quads with the material's texture spread over it and fading with distance. It
// lands on the ground plane only (not on cars or walls): enough for beams and decals
// on a highway at a fraction of a real projection's cost.
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class Projector : public ComponentT<Projector, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::Projector; }

    float fieldOfView = 30.0f;  // vertical, degrees
    float aspectRatio = 1.5f;
    float farClip = 30.0f;
    float groundHeight = 0.0f;  // world y of the surface it lands on
    int resolution = 8;         // grid cells per side
    Color color{1, 1, 1, 1};
    MaterialPtr material;

    // The footprint in world space; nothing when the projector is below the ground.
    void buildGeometry(RenderGeometry& out) const;
    Bounds bounds() const;
};

}  // namespace engine
