#pragma once
// Collects flat-shaded, vertex-coloured low-poly shapes (boxes, cones, prisms, discs) into
// one mesh, so a road segment's scenery of one material is drawn in a single call.
// Every triangle has its own three vertices (hard edges everywhere, as low-poly art wants).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

namespace content {

class ShapeBuilder {
public:
    // One triangle, its front facing `outward` (the corners are reordered if needed).
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward, const engine::Color& color);
    // A flat quad a-b-c-d (in order round its edge), facing `outward`.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec3& outward, const engine::Color& color);
    // An axis-aligned box; the bottom face is left out when `withBottom` is false (things
    // standing on the ground never show it).
    void box(const glm::vec3& center, const glm::vec3& size, const engine::Color& color, bool withBottom = false);
    // A cone (or, with a top radius, a frustum) standing on `base`, with `sides` faces.
    void cone(const glm::vec3& base, float radius, float height, int sides, const engine::Color& color,
              float topRadius = 0.0f);
    // A flat regular polygon facing `normal` (road-sign faces).
    void disc(const glm::vec3& center, float radius, int sides, const glm::vec3& normal, const engine::Color& color);
    // A horizontal strip of ground from x0 to x1 and z0 to z1 at height y, facing up.
    void ground(float x0, float x1, float z0, float z1, float y, const engine::Color& color);

    bool empty() const { return positions_.empty(); }
    size_t triangleCount() const { return positions_.size() / 3; }
    engine::MeshPtr build(const std::string& name) const;

private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<engine::Color> colors_;
};

}  // namespace content
