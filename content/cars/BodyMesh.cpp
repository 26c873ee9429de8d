/*
 * Collects a body's geometry as shared vertices plus one index list per surface, then turns it
 * into what a renderer needs. There are two ways out: concatenatedTriangles with surfaceRanges
 * keeps the vertex array as it is and separates the surfaces by index range, while colouredMesh
 * copies vertices per surface and stores the surface in their colour. Both walk the lists in
 * Surface order, which the materials or colours must follow.
 */
#include "content/cars/BodyMesh.h"

#include <memory>

namespace content::cars {

size_t BodyMeshData::triangleCount() const {
    size_t n = 0;
    for (const auto& list : triangles) n += list.size() / 3;
    return n;
}

unsigned BodyMeshData::addVertex(const glm::vec3& v) {
    vertices.push_back(v);
    return static_cast<unsigned>(vertices.size() - 1);
}

// The two triangles share the diagonal a-c and keep the same winding, so both face the same way.
void BodyMeshData::addQuad(Surface s, unsigned a, unsigned b, unsigned c, unsigned d) {
    of(s).insert(of(s).end(), {a, b, c, a, c, d});
}

void BodyMeshData::addBox(Surface s, const glm::vec3& size, const glm::vec3& center) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
    // Each face: a corner and two edges whose cross product points out of the box.
    const glm::vec3 faces[6][3] = {
        {{-h.x, -h.y, h.z}, X, Y},   {{h.x, -h.y, -h.z}, -X, Y},  {{h.x, -h.y, h.z}, -Z, Y},
        {{-h.x, -h.y, -h.z}, Z, Y},  {{-h.x, h.y, h.z}, X, -Z},   {{-h.x, -h.y, -h.z}, X, Z},
    };
    // Each face adds four vertices of its own, 24 per box. The corners run o, o+u, o+u+v, o+v, so
    // the normal addQuad expects is u x (u + v) = u x v, the outward one.
    for (const auto& [corner, u, v] : faces) {
        const glm::vec3 o = center + corner;
        const unsigned a = addVertex(o);
        const unsigned b = addVertex(o + u);
        const unsigned c = addVertex(o + u + v);
        const unsigned d = addVertex(o + v);
        addQuad(s, a, b, c, d);
    }
}

std::vector<unsigned> concatenatedTriangles(const BodyMeshData& data) {
    std::vector<unsigned> all;
    for (const auto& list : data.triangles) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// With 300 paint, 120 glass and 60 trim indices the ranges are {0, 300}, {300, 120} and {420, 60}.
// An empty surface still gets a range of count 0, so later surfaces keep their material slot.
std::vector<engine::SubMesh> surfaceRanges(const BodyMeshData& data) {
    std::vector<engine::SubMesh> ranges;
    uint32_t first = 0;
    for (const auto& list : data.triangles) {
        const auto count = static_cast<uint32_t>(list.size());
        ranges.push_back({first, count});
        first += count;
    }
    return ranges;
}

engine::MeshPtr colouredMesh(const BodyMeshData& data, const std::array<engine::Color, kSurfaceCount>& colours,
                             const char* name) {
    // A vertex shared by two surfaces takes the colour of the last; the lofts share
    // vertices only along a surface's own seams, so split the colour per triangle instead.
    std::vector<glm::vec3> positions;
    std::vector<engine::Color> vertexColours;
    std::vector<uint32_t> indices;
    for (size_t s = 0; s < data.triangles.size(); ++s) {
        // Maps old vertex indices to new ones, with -1 for not copied yet. It starts afresh for
        // each surface, so a vertex used by two surfaces is copied once for each, in each colour.
        std::vector<int> remap(data.vertices.size(), -1);
        for (unsigned i : data.triangles[s]) {
            if (remap[i] < 0) {
                remap[i] = static_cast<int>(positions.size());
                positions.push_back(data.vertices[i]);
                vertexColours.push_back(colours[s]);
            }
            indices.push_back(static_cast<uint32_t>(remap[i]));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setPositions(std::move(positions));
    mesh->setColors(std::move(vertexColours));
    mesh->setIndices(std::move(indices));
    // Has to come after the positions and indices, which the normals are worked out from.
    mesh->recalculateNormals();
    return mesh;
}

}  // namespace content::cars
