/*
 * Guards a light's numeric settings and ranks the lights for one view. A setter stores a value
 * only after its range check, so the ranking and the light records can divide by a range above
 * zero. selectLights takes the sun out first, scores and sorts the rest, then deals them into the
 * per-pixel and per-vertex lists until the slots run out. It does not consult cullingMask, so the
 * list passed in decides which lights compete.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The isfinite test is needed for NaN, which a plain v < 0 comparison would let through.
bool Light::setIntensity(float v) {
    if (!std::isfinite(v) || v < 0.0f) {
        log::error("light " + name() + ": intensity " + std::to_string(v) + " must be finite and >= 0; kept");
        return false;
    }
    intensity_ = v;
    return true;
}

// Zero is refused because lightRecord divides by the range squared.
bool Light::setRange(float v) {
    if (!std::isfinite(v) || v <= 0.0f) {
        log::error("light " + name() + ": range " + std::to_string(v) + " must be finite and > 0; kept");
        return false;
    }
    range_ = v;
    return true;
}

bool Light::setSpotAngle(float v) {
    if (!std::isfinite(v) || v < 1.0f || v > 179.0f) {
        log::error("light " + name() + ": spot angle " + std::to_string(v) + " is not within 1..179 degrees; kept");
        return false;
    }
    spotAngle_ = v;
    return true;
}

LightSelection selectLights(const std::vector<const Light*>& lights, int pixelLightCount, const glm::vec3& viewer,
                            const Frustum* frustum, int vertexLightCount) {
    LightSelection out;
    pixelLightCount = std::clamp(pixelLightCount, 0, kMaxPixelLights);
    vertexLightCount = std::clamp(vertexLightCount, 0, kMaxVertexLights);

    // The strict comparison keeps the first of equally bright suns. With no directional light
    // above zero brightness, sun stays null.
    for (const Light* l : lights)
        if (l->type == LightType::Directional && l->brightness() > 0.0f && (!out.sun || l->brightness() > out.sun->brightness()))
            out.sun = l;

    struct Ranked {
        const Light* light;
        float score;
        int forced;  // 0: forced to per-pixel, 1: the others
    };
    std::vector<Ranked> ranked;
    for (const Light* l : lights) {
        if (l == out.sun || l->brightness() <= 0.0f) continue;
        float score = l->brightness();
        if (l->type != LightType::Directional) {
            const glm::vec3 p = l->transform().position();
            // A lamp's light ends at its range, so a sphere of that radius outside the view can be
            // dropped.
            if (frustum && !frustum->intersectsSphere(p, l->range())) continue;
            const float d = glm::length(p - viewer);
            // Halves the score at one range's distance: brightness 1 and range 10 score 1 at the
            // viewer, 0.5 at 10 units and 0.25 at 30.
            score *= l->range() / (l->range() + d);
        } else {
            score *= 1000.0f;  // a second sun outranks any lamp
        }
        ranked.push_back({l, score, l->renderMode == LightRenderMode::ForcePixel ? 0 : 1});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.forced != b.forced) return a.forced < b.forced;
        return a.score > b.score;
    });
    for (const Ranked& r : ranked) {
        const LightRenderMode mode = r.light->renderMode;
        const bool pixelRoom = static_cast<int>(out.pixel.size()) < pixelLightCount;
        // With a pixel count of 2 and three forced lights, all three go to pixel; automatic lights
        // then find no room and compete for vertex slots.
        if (mode == LightRenderMode::ForcePixel && out.pixel.size() < static_cast<size_t>(kMaxPixelLights))
            out.pixel.push_back(r.light);  // counts towards the level's number, and may go past it
        else if (mode == LightRenderMode::Auto && pixelRoom)
            out.pixel.push_back(r.light);
        else if (static_cast<int>(out.vertex.size()) < vertexLightCount)
            out.vertex.push_back(r.light);
    }
    return out;
}

}  // namespace engine
