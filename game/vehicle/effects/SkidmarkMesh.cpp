/*
 * Walks the ring's filled slots once and gathers six parallel lists, four vertices and six indices
 * per drawn section, then moves them into the mesh. With nothing to draw the lists stay empty and
 * are still handed over.
 */
#include "game/vehicle/effects/SkidmarkMesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/vehicle/VX_Skidmarks.h"

namespace game {

void BuildSkidmarkMesh(const VX_Skidmarks& marks, engine::Mesh& mesh) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec4> tangents;
    std::vector<engine::Color> colors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> triangles;

    // numMarks may run past the ring's size, so the slot count caps it: 5 marks in a ring of 4
    // visit slots 0 to 3.
    const int filled = std::min(marks.numMarks, static_cast<int>(marks.skidmarks.size()));
    for (int i = 0; i < filled; ++i) {
        if (!marks.joinsLiveSection(i)) continue;
        const VX_Skidmarks::markSection& current = marks.skidmarks[static_cast<size_t>(i)];
        const VX_Skidmarks::markSection& last = marks.section(current.lastIndex);
        // Taken before the inserts, so k is the index of this quad's first vertex.
        const auto k = static_cast<uint32_t>(positions.size());

        positions.insert(positions.end(), {last.posl, last.posr, current.posl, current.posr});
        normals.insert(normals.end(), {last.normal, last.normal, current.normal, current.normal});
        tangents.insert(tangents.end(), {last.tangent, last.tangent, current.tangent, current.tangent});
        const engine::Color from{0.0f, 0.0f, 0.0f, last.intensity};
        const engine::Color to{0.0f, 0.0f, 0.0f, current.intensity};
        colors.insert(colors.end(), {from, from, to, to});
        uvs.insert(uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
        // Both triangles share the edge k+1 to k+2 and wind the same way; k = 4 gives 4, 6, 5 and
        // 6, 7, 5.
        triangles.insert(triangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
    }

    mesh.setPositions(std::move(positions));
    mesh.setNormals(std::move(normals));
    mesh.setTangents(std::move(tangents));
    mesh.setIndices(std::move(triangles));
    mesh.setColors(std::move(colors));
    mesh.setUvs(std::move(uvs));
}

}  // namespace game
