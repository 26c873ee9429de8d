#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr float kLift = 0.02f;
}

float BlobShadow::currentOpacity() const {
    const float height = transform().transformPoint(offset).y - groundHeight;
    if (height < -0.05f) return 0.0f;
    if (fadeHeight <= 0.0f) return std::clamp(opacity, 0.0f, 1.0f);
    return std::clamp(opacity, 0.0f, 1.0f) * std::clamp(1.0f - height / fadeHeight, 0.0f, 1.0f);
}

void BlobShadow::buildQuad(RenderGeometry& out) const {
    const float a = currentOpacity();
    if (a <= 0.0f) return;
    const Transform& t = transform();
    glm::vec3 c = t.transformPoint(offset);
    c.y = groundHeight + kLift;
    // The object's heading flattened onto the ground. An object facing straight down, as a
    // projector over the ground does, is headed where its up points.
    glm::vec3 f = t.forward();
    f.y = 0.0f;
    if (glm::length(f) <= 1e-4f) {
        f = t.up();
        f.y = 0.0f;
    }
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);
    const glm::vec3 r(f.z, 0.0f, -f.x);
    const glm::vec3 hx = r * (size.x * 0.5f), hz = f * (size.y * 0.5f);
    const glm::vec4 col(0.0f, 0.0f, 0.0f, a);
    const glm::vec3 up(0, 1, 0);
    // Clockwise seen from above.
    out.addQuad({c - hx + hz, up, col, {0, 1}}, {c + hx + hz, up, col, {1, 1}}, {c + hx - hz, up, col, {1, 0}},
                {c - hx - hz, up, col, {0, 0}});
}

Bounds BlobShadow::bounds() const {
    glm::vec3 c = transform().transformPoint(offset);
    c.y = groundHeight;
    const float h = 0.5f * std::max(size.x, size.y);
    return {c - glm::vec3(h, 0.0f, h), c + glm::vec3(h, kLift, h)};
}

}  // namespace engine
