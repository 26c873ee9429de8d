/*
 * Casts a grid of rays through the view volume and lays their ends on the ground plane as a
 * textured mesh that fades out at the far distance. The geometry is appended to the caller's, with
 * indices offset by the vertices already there. bounds() needs no rays: it takes the far distance
 * to each side of the projector.
 */
#include "engine/render/Projector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr float kLift = 0.03f;  // above the ground, so the footprint does not flicker into it
}

void Projector::buildGeometry(RenderGeometry& out) const {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const float y = groundHeight + kLift;
    if (origin.y <= y) return;
    const int n = std::clamp(resolution, 1, 64);
    // The clamp keeps the tangent finite and positive. The default 30 degrees gives about 0.27 up
    // and down, and 0.40 to the sides at an aspect of 1.5.
    const float tanV = std::tan(std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * math::kDegToRad);
    const float tanH = tanV * std::max(aspectRatio, 0.01f);
    const glm::vec3 f = t.forward(), r = t.right(), u = t.up();
    const float reach = std::max(farClip, 0.1f);

    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float sx = static_cast<float>(i) / static_cast<float>(n);
            const float sy = static_cast<float>(j) / static_cast<float>(n);
            const glm::vec3 dir = glm::normalize(f + r * ((sx * 2.0f - 1.0f) * tanH) + u * ((sy * 2.0f - 1.0f) * tanV));
            // Where this ray meets the ground, or the point of the ground under its far end.
            float dist = reach;
            // Only rays pointing down can hit the ground; the threshold also avoids dividing by
            // almost zero. From 1 above the plane, a dir.y of -0.5 gives a distance of 2.
            if (dir.y < -1e-5f) dist = std::min(reach, (y - origin.y) / dir.y);
            glm::vec3 p = origin + dir * dist;
            p.y = y;
            // Halfway to the far distance 0.75 of the alpha is left, and at it none, so rays that
            // miss the ground end invisibly.
            const float fade = 1.0f - (dist / reach) * (dist / reach);
            out.vertices.push_back({p, {0, 1, 0}, {color.r, color.g, color.b, color.a * fade}, {sx, sy}});
        }
    const auto row = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            const uint32_t a = base + j * row + i;
            // Two triangles per cell, sharing the diagonal from a to a + row + 1. A resolution of
            // 8 gives 81 vertices and 384 indices.
            for (uint32_t k : {a, a + row, a + row + 1, a, a + row + 1, a + 1}) out.indices.push_back(k);
        }
}

Bounds Projector::bounds() const {
    const glm::vec3 o = transform().position();
    const float reach = std::max(farClip, 0.1f);
    return {glm::vec3(o.x - reach, std::min(o.y, groundHeight), o.z - reach),
            glm::vec3(o.x + reach, std::max(o.y, groundHeight + kLift), o.z + reach)};
}

}  // namespace engine
