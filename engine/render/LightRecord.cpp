/*
 * Packs a Light into four vectors and evaluates them at a surface point. Neutral values in params
 * switch off fall-off or cone, so lightArriving runs one formula for each light type. A record
 * holds computed values, so a later change to the light or its transform needs a new record.
 */
#include "engine/render/LightRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

namespace engine {

LightRecord lightRecord(const Light& light) {
    LightRecord r;
    const Transform& t = light.transform();
    r.color = glm::vec4(glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity(), 1.0f);
    if (light.type == LightType::Directional) {
        r.position = glm::vec4(-t.forward(), 0.0f);
        // x = 0 holds the fall-off at 1, and y = 0 with z = 1 holds the cone at 1.
        r.params = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
        return r;
    }
    r.position = glm::vec4(t.position(), 1.0f);
    const float range = light.range();
    r.params = glm::vec4(1.0f / (range * range), 0.0f, 1.0f, 0.0f);
    if (light.type == LightType::Spot) {
        // Full strength inside 70% of the half-angle, none outside it.
        const float outerHalf = glm::radians(light.spotAngle() * 0.5f);
        const float cosOuter = std::cos(outerHalf);
        const float cosInner = std::cos(outerHalf * 0.7f);
        // For a 60 degree spot the half-angles are 30 and 21 degrees, cosines 0.866 and 0.934,
        // giving a scale of about 14.8 and an offset of about -12.8: 0 at the outer edge, 1 at the
        // inner.
        const float scale = 1.0f / std::max(cosInner - cosOuter, 1e-6f);
        r.spot = glm::vec4(t.forward(), 0.0f);
        r.params.y = scale;
        r.params.z = -cosOuter * scale;
    }
    return r;
}

glm::vec3 lightArriving(const LightRecord& r, const glm::vec3& p, const glm::vec3& n) {
    // With w = 0 the point drops out, leaving the direction itself.
    const glm::vec3 d = glm::vec3(r.position) - p * r.position.w;
    // The floor avoids dividing by zero when p sits on the lamp.
    const float dist2 = std::max(glm::dot(d, d), 1e-8f);
    const glm::vec3 toLight = d / std::sqrt(dist2);
    // Squared below: at half the range this is 0.75, so 0.5625 of the light remains.
    const float att = std::clamp(1.0f - dist2 * r.params.x, 0.0f, 1.0f);
    const float cone = std::clamp(glm::dot(-toLight, glm::vec3(r.spot)) * r.params.y + r.params.z, 0.0f, 1.0f);
    return glm::vec3(r.color) * (std::max(glm::dot(n, toLight), 0.0f) * att * att * (cone * cone * (3.0f - 2.0f * cone)));
}

}  // namespace engine
