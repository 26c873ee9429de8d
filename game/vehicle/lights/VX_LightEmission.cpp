/*
 * Copies a lamp's intensity into the emission colour of one glass material every frame. Start
 * checks the renderer and material index and keeps the material; if either check fails the
 * component disables itself and the glass is left alone.
 */
#include "game/vehicle/lights/VX_LightEmission.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void VX_LightEmission::start() {
    sharedLight = getComponent<engine::Light>();
    if (!lightRenderer || materialIndex < 0) {
        engine::log::error("VX_LightEmission '" + name() + "' has no lamp glass to light");
        setEnabled(false);
        return;
    }
    const std::vector<engine::MaterialPtr>& own = lightRenderer->materials();
    // The negative test above must come first, because the cast would turn -1 into a huge index.
    // With 3 materials, index 3 is refused.
    if (static_cast<size_t>(materialIndex) >= own.size() || !own[static_cast<size_t>(materialIndex)]) {
        engine::log::error("VX_LightEmission '" + name() + "' names a material the lamp glass does not have");
        setEnabled(false);
        return;
    }
    material_ = own[static_cast<size_t>(materialIndex)];
    material_->emission = true;
}

void VX_LightEmission::update() {
    if (!material_) return;
    if (!sharedLight || !sharedLight->enabled()) {
        material_->emissionColor = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const float i = sharedLight->intensity();
    // Intensity 0.6 gives (0.6, 0.6, 0.6), or (0.6, 0, 0) without a texture.
    material_->emissionColor = noTexture ? engine::Color{i, 0.0f, 0.0f, 1.0f} : engine::Color{i, i, i, 1.0f};
}

}  // namespace game
