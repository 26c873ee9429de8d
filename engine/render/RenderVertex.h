#pragma once
// The vertex layout the renderer draws: what meshes are uploaded as, and what the
// CPU-built geometry of particles, trails, projectors and merged batches is made of.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct RenderVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

// Triangles in world space built on the CPU for one frame.
struct RenderGeometry {
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t triangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
    // Appends a quad of four corners in order around its edge (two triangles 0-1-2, 0-2-3).
    void addQuad(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const RenderVertex& d) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        vertices.push_back(d);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
};

}  // namespace engine
