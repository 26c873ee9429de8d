#pragma once
// A car body's mesh while it is being built: shared vertices and one triangle list per
// surface (paint, glass, trim), so the finished mesh draws each surface with its own
// material from one vertex array, the array that dents move. Car-local metres.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

namespace content::cars {

// The surfaces of a body, in the order of its renderer's materials: the garage paints the
// first one.
enum class Surface { Paint = 0, Glass = 1, Trim = 2 };
constexpr int kSurfaceCount = 3;

struct BodyMeshData {
    std::vector<glm::vec3> vertices;
    std::array<std::vector<unsigned>, kSurfaceCount> triangles;  // index triples, outward facing

    std::vector<unsigned>& of(Surface s) { return triangles[static_cast<size_t>(s)]; }
    size_t triangleCount() const;
    unsigned addVertex(const glm::vec3& v);
    // A quad a-b-c-d as two triangles; (b - a) x (c - a) points out of the body.
    void addQuad(Surface s, unsigned a, unsigned b, unsigned c, unsigned d);
    // A box (its own vertices, so its edges stay sharp) centred at `center`.
    void addBox(Surface s, const glm::vec3& size, const glm::vec3& center);
};

// The triangles of every surface one after the other, for a mesh's index array, and the
// sub-mesh ranges that go with it (one per surface, in surface order).
std::vector<unsigned> concatenatedTriangles(const BodyMeshData& data);
std::vector<engine::SubMesh> surfaceRanges(const BodyMeshData& data);

// One finished mesh of the data drawn in a single material: each vertex coloured by its
// surface's colour (traffic shares one material across every vehicle this way).
engine::MeshPtr colouredMesh(const BodyMeshData& data, const std::array<engine::Color, kSurfaceCount>& colours,
                             const char* name);

}  // namespace content::cars
