#pragma once
// A body mesh that can dent: this car's own mesh (mesh-local metres), marked dynamic
// because dents rewrite its positions. Normals and bounds follow every change.
//
// The MeshRenderer on the same object draws this very mesh: on waking, the component
// hands it to that renderer, so a dent shows on the next drawn frame. A copied object
// gets its own mesh (denting one car leaves its copies alone).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Mesh.h"

namespace game {

class VX_DeformableMesh : public engine::ComponentT<VX_DeformableMesh> {
public:
    VX_DeformableMesh();
    VX_DeformableMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles);
    VX_DeformableMesh(const VX_DeformableMesh& other);

    void awake() override;

    const std::vector<glm::vec3>& vertices() const { return mesh_->positions(); }
    const std::vector<glm::vec3>& normals() const { return mesh_->normals(); }
    const std::vector<uint32_t>& triangles() const { return mesh_->indices(); }
    const engine::Bounds& bounds() const { return mesh_->bounds(); }  // mesh-local
    // The mesh that dents, the one to draw.
    const engine::MeshPtr& mesh() const { return mesh_; }

    // Replaces the positions (same count) and recomputes normals and bounds.
    void setVertices(std::vector<glm::vec3> vertices);

private:
    engine::MeshPtr mesh_;
};

}  // namespace game
