/*
 * Checks and stores a triangle mesh, and builds Bullet shapes from it on demand. setMesh replaces
 * the stored data as a whole and then calls shapeChanged(), as does a change of the convex flag.
 * makeShape bakes the scale into the vertices and yields either a hull of the points or a BVH over
 * the triangles. closestPointLocal works on the triangles in both modes, so for a convex collider
 * it measures to the mesh, not to its hull.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

// A BVH mesh shape that owns its triangles.
struct OwnedMeshShape : btBvhTriangleMeshShape {
    // The base is initialised before the member, so m.get() is read while m still owns the mesh;
    // the move leaves the pointee where it is.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
    // Bullet keeps just a raw pointer to the triangles, so they must live as long as the shape.
    std::unique_ptr<btTriangleMesh> mesh;
};

// Closest point to p on triangle abc.
glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // Corners and edges are ruled out first; the face formula at the end holds only when p
    // projects inside the triangle.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unnormalised weight of c: at or below zero, p lies beyond edge ab. With d1 = 1 and
    // d3 = -3 the point is 1 / (1 + 3) = 0.25 of the way from a to b.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

MeshCollider::MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool convex)
    : convex_(convex) {
    // The result is dropped: after a refusal mesh_ stays null and makeShape returns no shape.
    setMesh(std::move(vertices), std::move(indices));
}

bool MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    std::string problem;
    if (indices.empty() || indices.size() % 3 != 0)
        problem = std::to_string(indices.size()) + " indices is not a positive multiple of 3";
    // Testing problem.empty() keeps the first fault found, so one line is logged however many
    // indices are bad.
    for (std::uint32_t i : indices)
        if (problem.empty() && i >= vertices.size())
            problem =
                "index " + std::to_string(i) + " is out of range for " + std::to_string(vertices.size()) + " vertices";
    for (const glm::vec3& v : vertices)
        if (problem.empty() && !physics::finite(v)) problem = "a vertex is not finite";
    if (!problem.empty()) {
        log::error("MeshCollider mesh refused: " + problem);
        return false;
    }
    // A new object rather than an edit in place, since copies of the collider may still share the
    // old one.
    mesh_ = std::make_shared<const MeshData>(MeshData{std::move(vertices), std::move(indices)});
    shapeChanged();
    return true;
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    if (!mesh_) return nullptr;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update, which recalcLocalAabb then does once for all
        // points.
        for (const glm::vec3& v : mesh_->vertices) hull->addPoint(physics::toBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        return hull;
    }
    auto tris = std::make_unique<btTriangleMesh>(true, false);
    const auto& v = mesh_->vertices;
    const auto& ix = mesh_->indices;
    tris->preallocateVertices(static_cast<int>(v.size()));
    tris->preallocateIndices(static_cast<int>(ix.size()));
    // The false turns off merging of equal vertices. Each vertex thus keeps its position in the
    // list, which the indices below rely on.
    for (const glm::vec3& p : v) tris->findOrAddVertex(physics::toBt(p * scale), false);
    for (size_t i = 0; i + 2 < ix.size(); i += 3)
        tris->addTriangleIndices(static_cast<int>(ix[i]), static_cast<int>(ix[i + 1]), static_cast<int>(ix[i + 2]));
    return std::make_unique<OwnedMeshShape>(std::move(tris));
}

glm::vec3 MeshCollider::closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const {
    if (!mesh_) return p;
    glm::vec3 best = p;
    // Starting at infinity lets the first triangle win; on a tie the earlier one stays.
    float bestD = std::numeric_limits<float>::infinity();
    const auto& v = mesh_->vertices;
    const auto& ix = mesh_->indices;
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        const glm::vec3 q = closestOnTriangle(p, v[ix[i]] * scale, v[ix[i + 1]] * scale, v[ix[i + 2]] * scale);
        const float d = glm::dot(q - p, q - p);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

}  // namespace engine
