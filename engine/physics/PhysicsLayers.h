#pragma once
// Which layers collide with which: a symmetric 32 x 32 matrix, project-wide like the layer
// names. By default every layer collides with every layer. Contacts, triggers and the wheels'
// ground casts follow the matrix; scene queries take a layer mask instead.
//
// A change applies to pairs that start touching afterwards; every world re-filters its
// existing pairs at its next step.
#include <cstdint>

#include "engine/core/Layers.h"

namespace engine::physics {

// Out-of-range layers are refused with one error line.
void setLayerCollision(int a, int b, bool collide);
bool layersCollide(int a, int b);
// The layers that collide with `layer` (empty for an out-of-range layer).
LayerMask collisionMask(int layer);
// Back to "everything collides with everything".
void resetLayerCollisions();
// Bumped by every change; worlds compare it to know when to re-filter.
std::uint64_t layerMatrixVersion();

}  // namespace engine::physics
