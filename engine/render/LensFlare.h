#pragma once
// A lens flare: a glow and a few rings along the line from a bright light through the
// middle of the picture. Put it on the object of a Light: for a directional light
// (the sun) the flare sits where the light comes from, infinitely far away;
// otherwise at the object. Hidden when something in the scene stands in front of it,
// and drawn only at quality levels that allow flares.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class LensFlare : public ComponentT<LensFlare, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::LensFlare; }

    Color color{1.0f, 0.95f, 0.85f, 1.0f};
    float brightness = 1.0f;
    float size = 0.25f;  // the glow's height as a share of the picture's height

    // Where the flare's source is, as a homogeneous point: w = 0 for a direction (the sun).
    glm::vec4 source() const;
};

}  // namespace engine
