#pragma once
// A dentable body mesh: a box subdivided into a grid on every face, so a contact can
// push in a patch of vertices. Mesh-local metres, centred on the box.
#include <vector>

#include <glm/glm.hpp>

namespace content::cars {

struct BodyMeshData {
    std::vector<glm::vec3> vertices;
    std::vector<unsigned> triangles;  // index triples, outward facing
};

// A box of this size with `cellsPerMetre` grid cells per metre along each edge (at least one).
BodyMeshData subdividedBox(const glm::vec3& size, float cellsPerMetre);

}  // namespace content::cars
