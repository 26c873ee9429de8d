/*
 * Breaks every shape down into separate triangles and gathers them into one mesh. Boxes and ground
 * strips go through quad, and quads, cones and discs end in triangle, the one place that writes
 * the three parallel arrays, so facing and flat normals are settled there. Nothing empties the
 * arrays: build copies all that has been added so far and can be called again after more shapes.
 */
#include "content/road/ShapeBuilder.h"

#include <cmath>
#include <memory>

namespace content {
namespace {
constexpr float kTau = 6.28318530718f;
}

void ShapeBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward,
                            const engine::Color& color) {
    // Front faces wind clockwise seen from in front: cross(b - a, c - a) points out of them.
    glm::vec3 n = glm::cross(b - a, c - a);
    // `outward` only picks the side, so it needs neither unit length nor the exact direction.
    // Corners (0,0,0), (1,0,0), (1,0,1) give n = (0,-1,0); with `outward` up, b and c swap and n
    // becomes (0,1,0). Swapping reverses the cross product, so negating n saves computing it
    // again.
    if (glm::dot(n, outward) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    const float len = glm::length(n);
    // Also keeps the division below from producing invalid normals. Returning before any push
    // keeps the three arrays the same length.
    if (len <= 1e-12f) return;  // degenerate: nothing to draw
    n /= len;
    for (const glm::vec3& p : {a, b, c}) {
        positions_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(color);
    }
}

void ShapeBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                        const glm::vec3& outward, const engine::Color& color) {
    // Split along the diagonal a-c, so the corners must go round the edge; in crossed order the
    // halves would not form the quad.
    triangle(a, b, c, outward, color);
    triangle(a, c, d, outward, color);
}

void ShapeBuilder::box(const glm::vec3& center, const glm::vec3& size, const engine::Color& color, bool withBottom) {
    const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Each argument picks the low (0) or high (1) end of its axis. The faces below need not care
    // about winding, since triangle corrects it.
    const auto corner = [&](int x, int y, int z) { return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z); };
    quad(corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1), {0, 1, 0}, color);
    quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0), {0, 0, -1}, color);
    quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1), {0, 0, 1}, color);
    quad(corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0), {-1, 0, 0}, color);
    quad(corner(1, 0, 0), corner(1, 0, 1), corner(1, 1, 1), corner(1, 1, 0), {1, 0, 0}, color);
    if (withBottom) quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1), {0, -1, 0}, color);
}

void ShapeBuilder::cone(const glm::vec3& base, float radius, float height, int sides, const engine::Color& color,
                        float topRadius) {
    const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        // The direction through the middle of the face. It needs three sides or more: with two, d0
        // and d1 are opposite and their sum all but vanishes. The base is left open in both
        // branches.
        const glm::vec3 outward = glm::normalize(d0 + d1);
        if (topRadius > 0.0f) {
            quad(base + d0 * radius, base + d1 * radius, top + d1 * topRadius, top + d0 * topRadius, outward, color);
            triangle(top, top + d0 * topRadius, top + d1 * topRadius, {0, 1, 0}, color);
        } else {
            triangle(base + d0 * radius, base + d1 * radius, top, outward + glm::vec3(0.0f, 0.1f, 0.0f), color);
        }
    }
}

void ShapeBuilder::disc(const glm::vec3& center, float radius, int sides, const glm::vec3& normal,
                        const engine::Color& color) {
    const glm::vec3 n = glm::normalize(normal);
    // A helper nearly parallel to n would give a cross product close to zero, so normals near
    // vertical use the x axis instead. u and v then span the disc's plane.
    const glm::vec3 helper = std::abs(n.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, n)), v = glm::cross(n, u);
    for (int i = 0; i < sides; ++i) {
        // The half step turns the polygon so that an upright one has a level top edge: four sides
        // start at 45 degrees, eight at 22.5.
        const float a0 = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const float a1 = kTau * (static_cast<float>(i) + 1.5f) / static_cast<float>(sides);
        triangle(center, center + (u * std::cos(a0) + v * std::sin(a0)) * radius,
                 center + (u * std::cos(a1) + v * std::sin(a1)) * radius, n, color);
    }
}

void ShapeBuilder::ground(float x0, float x1, float z0, float z1, float y, const engine::Color& color) {
    quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, color);
}

engine::MeshPtr ShapeBuilder::build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setPositions(positions_);
    mesh->setNormals(normals_);
    mesh->setColors(colors_);
    // Vertices are never shared, so the indices simply count 0, 1, 2 and so on, three to a
    // triangle.
    std::vector<uint32_t> indices(positions_.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    mesh->setIndices(std::move(indices));
    return mesh;
}

}  // namespace content
