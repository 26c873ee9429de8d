#pragma once
// A triangle mesh in object space, for roads and other static scenery. Static meshes may be
// any triangle soup; on a moving rigid body only a convex mesh works (its convex hull is used),
// and a non-convex one is left out with one error line.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public ComponentT<MeshCollider, Collider> {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool convex = false);

    // Refused with one error line (the old mesh stays) unless there is at least one triangle,
    // the index count is a multiple of 3, every index is in range and every vertex is finite.
    bool setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const MeshData* mesh() const { return mesh_.get(); }
    size_t triangleCount() const { return mesh_ ? mesh_->indices.size() / 3 : 0; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    std::shared_ptr<const MeshData> mesh_;  // immutable, so copies may share it
    bool convex_ = false;
};

}  // namespace engine
