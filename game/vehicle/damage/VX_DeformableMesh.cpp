/*
 * Owns one mesh per component, shares it with the renderer on waking, and rebuilds the normals
 * whenever positions change.
 */
#include "game/vehicle/damage/VX_DeformableMesh.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

VX_DeformableMesh::VX_DeformableMesh() : mesh_(std::make_shared<engine::Mesh>("Deformable Body")) {
    mesh_->setDynamic(true);
}

VX_DeformableMesh::VX_DeformableMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> triangles)
    : VX_DeformableMesh() {
    // The delegated constructor has already created the mesh; normals come last because they need
    // both positions and indices.
    mesh_->setPositions(std::move(vertices));
    mesh_->setIndices(std::move(triangles));
    mesh_->recalculateNormals();
}

// Clones the mesh itself, since copying the pointer would make both objects dent together.
VX_DeformableMesh::VX_DeformableMesh(const VX_DeformableMesh& other)
    : ComponentT(other), mesh_(std::make_shared<engine::Mesh>(*other.mesh_)) {}

void VX_DeformableMesh::awake() {
    if (auto* renderer = getComponent<engine::MeshRenderer>()) renderer->mesh = mesh_;
}

void VX_DeformableMesh::setVertices(std::vector<glm::vec3> vertices) {
    // The triangle indices refer to the existing vertices, so a list of another length is ignored.
    if (vertices.size() != mesh_->vertexCount()) return;
    mesh_->setPositions(std::move(vertices));
    mesh_->recalculateNormals();
}

}  // namespace game
