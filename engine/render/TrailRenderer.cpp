/*
 * Keeps a queue of the places an object has passed through and turns it into a strip of triangles.
 * step() removes expired points from the front and adds new ones at the back, so the queue stays
 * in time order as long as `now` does not run backwards. buildStrip() only reads the queue and
 * appends to the given geometry, so it can be called for several viewers in one frame.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void TrailRenderer::lateUpdate() { step(engine().time().time()); }

void TrailRenderer::step(double now) {
    const double life = std::max(0.0f, time);
    while (!points_.empty() && now - points_.front().time >= life) points_.pop_front();
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    // The floor of 1e-4 stops an object at rest from adding a point on every step when
    // minVertexDistance is 0.
    if (points_.empty() || glm::length(here - points_.back().position) >= std::max(minVertexDistance, 1e-4f))
        points_.push_back({here, now});
}

void TrailRenderer::buildStrip(const glm::vec3& viewer, double now, RenderGeometry& out) const {
    // The points plus the object itself as the head (so the strip never lags behind it).
    std::vector<Point> pts(points_.begin(), points_.end());
    const glm::vec3 head = transform().position();
    if (emitting && (pts.empty() || glm::length(head - pts.back().position) > 1e-4f)) pts.push_back({head, now});
    if (pts.size() < 2) return;

    const float life = std::max(time, 1e-4f);
    // The geometry may already hold other strips, so the indices below count from here.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const glm::vec3 p = pts[i].position;
        const glm::vec3 prev = pts[i == 0 ? 0 : i - 1].position;
        const glm::vec3 next = pts[std::min(i + 1, pts.size() - 1)].position;
        glm::vec3 along = next - prev;
        if (glm::length(along) < 1e-6f) along = glm::vec3(0, 0, 1);
        const glm::vec3 facing = faceCamera ? viewer - p : glm::vec3(0, 1, 0);
        glm::vec3 side = glm::cross(along, facing);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : glm::vec3(1, 0, 0);
        // 0 at the object, 1 at the end of a point's life.
        const float age = std::clamp(static_cast<float>((now - pts[i].time) / life), 0.0f, 1.0f);
        // Half the width, as the strip extends to both sides: widths 0.5 to 0 at age 0.5 give
        // 0.125.
        const float w = 0.5f * (startWidth + (endWidth - startWidth) * age);
        const glm::vec4 c(startColor.r + (endColor.r - startColor.r) * age,
                          startColor.g + (endColor.g - startColor.g) * age,
                          startColor.b + (endColor.b - startColor.b) * age,
                          startColor.a + (endColor.a - startColor.a) * age);
        const glm::vec3 n = faceCamera ? glm::normalize(facing) : glm::vec3(0, 1, 0);
        const float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        out.vertices.push_back({p - side * w, n, c, {u, 0}});
        out.vertices.push_back({p + side * w, n, c, {u, 1}});
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        const uint32_t a = base + 2 * i;
        for (uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) out.indices.push_back(k);
    }
}

Bounds TrailRenderer::bounds() const {
    glm::vec3 lo = transform().position(), hi = lo;
    for (const Point& p : points_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // Half the larger width is added on every side, since the strip can turn towards any viewer.
    const float w = 0.5f * std::max(startWidth, endWidth);
    return {lo - glm::vec3(w), hi + glm::vec3(w)};
}

}  // namespace engine
