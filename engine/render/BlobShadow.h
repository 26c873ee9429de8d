#pragma once
// A soft dark patch on the ground under an object: the cheap shadow of a car. It
// turns with the object's heading (where its up points when it faces straight down), sits on the flat ground at groundHeight and fades
// as the object rises above it (gone at fadeHeight). All blob shadows in view are
// drawn together in one call; quality levels without blob shadows skip them.
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class BlobShadow : public ComponentT<BlobShadow, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::BlobShadow; }

    glm::vec2 size{2.0f, 4.5f};  // across (x) and along (z) the object, metres
    glm::vec3 offset{0.0f};      // in the object's space before it is dropped to the ground
    float opacity = 0.6f;
    float groundHeight = 0.0f;
    float fadeHeight = 4.0f;

    // The patch's opacity now (0 when too high, or below the ground).
    float currentOpacity() const;
    // Appends the patch; nothing when it has faded out.
    void buildQuad(RenderGeometry& out) const;
    Bounds bounds() const;
};

}  // namespace engine
