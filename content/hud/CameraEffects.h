#pragma once
// The stored image-effect switches on the race camera.
namespace engine {
class SceneObject;
}
namespace game {
class BL_ImageEffects;
}

namespace content::hud {

// Gives the race camera's object its bloom switch and lens-flare layer and the
// BL_ImageEffects that sets them (and the renderer's per-pixel light count) from the
// stored "Bloom", "LensFlare" and "HQLights" when the camera is created.
game::BL_ImageEffects& addImageEffects(engine::SceneObject& camera);

}  // namespace content::hud
