#pragma once
// Triangle meshes: vertex attributes, indices, sub-meshes (one per material), bounds.
//
// Front faces wind clockwise as seen from in front of them (the usual order in a
// left-handed world such as ours); the renderer culls back faces.
//
// Every change bumps version(), which is how the renderer knows to upload the mesh
// again. Meshes rewritten every frame (skid marks, dents) should be marked dynamic so
// their buffers are allocated for streaming. Attribute arrays other than positions are
// optional; one of the wrong length is ignored when drawing (see problem()).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = {});
    // A copy is a new mesh (its own id) with the same contents.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // Rewriting positions recomputes the bounds.
    void setPositions(std::vector<glm::vec3> positions);
    void setNormals(std::vector<glm::vec3> normals);
    void setTangents(std::vector<glm::vec4> tangents);  // xyz direction, w handedness (kept for content; not shaded)
    void setColors(std::vector<Color> colors);
    void setUvs(std::vector<glm::vec2> uvs);
    // Replaces the indices; the sub-meshes become one covering all of them.
    void setIndices(std::vector<uint32_t> indices);
    // Splits the indices into ranges drawn with a renderer's materials in order. Ranges
    // that do not fit in the index array are refused with a log line.
    bool setSubMeshes(std::vector<SubMesh> subMeshes);
    void clear();

    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }

    size_t vertexCount() const { return positions_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    // Local-space box around the positions (zero size for an empty mesh).
    const Bounds& bounds() const { return bounds_; }

    // Smooth normals from the triangles (each vertex gets the area-weighted average of
    // the faces it belongs to; split vertices for hard edges).
    void recalculateNormals();
    void recalculateBounds();

    // Appends another mesh's triangles moved by a transform (content builds cars from
    // boxes this way). Attributes missing on either side get defaults.
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));

    bool dynamic() const { return dynamic_; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }

    // Why this mesh cannot be drawn as it is (empty when it can): indices out of range or
    // not a whole number of triangles. Optional attributes of the wrong length are
    // reported in attributeProblem() and left out when drawing.
    std::string problem() const;
    std::string attributeProblem() const;

private:
    void touch() { ++version_; }

    uint64_t id_;
    uint64_t version_ = 1;
    // problem() scans every index: remember the answer for the version it was found for.
    mutable uint64_t checkedVersion_ = 0;
    mutable std::string checkedProblem_;
    bool dynamic_ = false;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> tangents_;
    std::vector<Color> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

// Procedural primitives, centred on `center`, with per-face normals and uvs.
// A box of this size with every vertex in this colour.
MeshPtr makeBox(const glm::vec3& size, const Color& color = {1, 1, 1, 1}, const glm::vec3& center = glm::vec3(0.0f));
// A quad in the x-y plane facing -z (towards a camera that looks along +z at it).
MeshPtr makeQuad(float width, float height, const Color& color = {1, 1, 1, 1});
// A flat grid in the x-z plane facing up, `segmentsX` by `segmentsZ` cells; uvs run 0..1.
MeshPtr makePlane(float width, float length, int segmentsX = 1, int segmentsZ = 1, const Color& color = {1, 1, 1, 1});

// The world-space box around a local box moved by a transform.
Bounds transformBounds(const Bounds& local, const glm::mat4& transform);

}  // namespace engine
