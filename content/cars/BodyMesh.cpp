#include "content/cars/BodyMesh.h"

#include <algorithm>
#include <cmath>

namespace content::cars {
namespace {

int cellsAlong(float length, float perMetre) { return std::max(1, static_cast<int>(std::ceil(length * perMetre))); }

// One face: origin corner plus two edge vectors u and v whose cross product points outwards.
void addFace(BodyMeshData& mesh, const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v, int nu, int nv) {
    const auto base = static_cast<unsigned>(mesh.vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
            mesh.vertices.push_back(origin + u * (static_cast<float>(i) / static_cast<float>(nu)) +
                                    v * (static_cast<float>(j) / static_cast<float>(nv)));
    const auto row = static_cast<unsigned>(nu + 1);
    for (unsigned j = 0; j < static_cast<unsigned>(nv); ++j)
        for (unsigned i = 0; i < static_cast<unsigned>(nu); ++i) {
            const unsigned a = base + j * row + i;
            mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
        }
}

}  // namespace

BodyMeshData subdividedBox(const glm::vec3& size, float cellsPerMetre) {
    BodyMeshData mesh;
    const glm::vec3 h = size * 0.5f;
    const int nx = cellsAlong(size.x, cellsPerMetre);
    const int ny = cellsAlong(size.y, cellsPerMetre);
    const int nz = cellsAlong(size.z, cellsPerMetre);
    const glm::vec3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
    addFace(mesh, {-h.x, -h.y, h.z}, X, Y, nx, ny);     // front (+z)
    addFace(mesh, {h.x, -h.y, -h.z}, -X, Y, nx, ny);    // back (-z)
    addFace(mesh, {h.x, -h.y, h.z}, -Z, Y, nz, ny);     // right (+x)
    addFace(mesh, {-h.x, -h.y, -h.z}, Z, Y, nz, ny);    // left (-x)
    addFace(mesh, {-h.x, h.y, h.z}, X, -Z, nx, nz);     // top (+y)
    addFace(mesh, {-h.x, -h.y, -h.z}, X, Z, nx, nz);    // bottom (-y)
    return mesh;
}

}  // namespace content::cars
