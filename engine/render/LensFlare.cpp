/*
 * Gives the flare's source: the reversed forward with w = 0 under a directional Light, otherwise
 * the object's position.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

namespace engine {

glm::vec4 LensFlare::source() const {
    const Light* l = getComponent<Light>();
    if (l && l->type == LightType::Directional) return glm::vec4(-transform().forward(), 0.0f);
    return glm::vec4(transform().position(), 1.0f);
}

}  // namespace engine
