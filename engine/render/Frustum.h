#pragma once
// A view volume as six planes, for culling what a camera cannot see.
#include <array>
#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine {

class Frustum {
public:
    // The planes of a view-projection matrix whose clip volume is -w..w on every axis.
    static Frustum fromMatrix(const glm::mat4& viewProjection);

    // Conservative: true for every box that reaches inside (and for a few near corners that do not).
    bool intersects(const Bounds& box) const;
    bool intersectsSphere(const glm::vec3& center, float radius) const;

    // Planes as (normal, d) with the inside where dot(normal, p) + d >= 0; normals unit length.
    const std::array<glm::vec4, 6>& planes() const { return planes_; }

private:
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace engine
