#pragma once
// A body mesh that can dent: this car's own copy of the vertex positions (mesh-local
// metres), with normals and bounds kept up to date after every change. It stands for the
// mesh holder of a body part; the renderer draws from it once meshes are wired up.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace game {

class VX_DeformableMesh : public engine::ComponentT<VX_DeformableMesh> {
public:
    VX_DeformableMesh() = default;
    VX_DeformableMesh(std::vector<glm::vec3> vertices, std::vector<unsigned> triangles);

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<unsigned>& triangles() const { return triangles_; }
    const engine::Bounds& bounds() const { return bounds_; }  // mesh-local

    // Replaces the positions (same count) and recomputes normals and bounds.
    void setVertices(std::vector<glm::vec3> vertices);

private:
    void recalculate();

    std::vector<glm::vec3> vertices_;
    std::vector<unsigned> triangles_;  // index triples
    std::vector<glm::vec3> normals_;
    engine::Bounds bounds_;
};

}  // namespace game
