#include "content/hud/CameraEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ImageEffects.h"
#include "game/garage/BL_ImageEffects.h"

namespace content::hud {

game::BL_ImageEffects& addImageEffects(engine::SceneObject& camera) {
    // The switches first: BL_ImageEffects looks for them when it wakes.
    if (!camera.getComponent<engine::BloomEffect>()) camera.addComponent<engine::BloomEffect>();
    if (!camera.getComponent<engine::FlareLayer>()) camera.addComponent<engine::FlareLayer>();
    return camera.addComponent<game::BL_ImageEffects>();
}

}  // namespace content::hud
