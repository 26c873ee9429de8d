#include "game/vehicle/damage/VX_DeformableMesh.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace game {

VX_DeformableMesh::VX_DeformableMesh(std::vector<glm::vec3> vertices, std::vector<unsigned> triangles)
    : vertices_(std::move(vertices)), triangles_(std::move(triangles)) {
    recalculate();
}

void VX_DeformableMesh::setVertices(std::vector<glm::vec3> vertices) {
    if (vertices.size() != vertices_.size()) return;
    vertices_ = std::move(vertices);
    recalculate();
}

void VX_DeformableMesh::recalculate() {
    normals_.assign(vertices_.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const unsigned a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (auto& n : normals_) n = engine::math::normalizedOrZero(n);

    bounds_ = {};
    if (vertices_.empty()) return;
    bounds_.min = bounds_.max = vertices_.front();
    for (const auto& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }
}

}  // namespace game
