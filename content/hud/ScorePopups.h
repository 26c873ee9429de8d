#pragma once
// The near-miss pop-ups of the race HUD.
namespace engine {
class SceneObject;
}
namespace game {
class BL_DynamicScoreDisplayer;
}

namespace content::hud {

// Adds "Near Miss Popups" to the HUD canvas object: a BL_DynamicScoreDisplayer a little
// above the middle of the screen with its label template, from which the displayer makes
// its ten labels at its first frame.
game::BL_DynamicScoreDisplayer& addScorePopups(engine::SceneObject& hudCanvas);

}  // namespace content::hud
