/*
 * Copies the light's colour and scaled intensity to the flare on each update; both handles are
 * resolved once in awake(), and with either one empty nothing is written.
 */
#include "game/race/effects/BL_LensFlare.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"

namespace game {

void BL_LensFlare::awake() {
    flare = getComponent<engine::LensFlare>();
    // The search begins at the parent, so a light on the flare's own object is passed over.
    if (engine::SceneObject* parent = object().parent()) parentLight = parent->getComponentInParent<engine::Light>(true);
}

void BL_LensFlare::update() {
    if (!parentLight || !flare) return;
    flare->color = parentLight->color;
    flare->brightness = parentLight->intensity() / 15.0f;
}

}  // namespace game
