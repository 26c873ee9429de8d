#pragma once
// The results screen of a run, built into the race scene's "Gameover Canvas".
namespace engine {
class SceneObject;
}
namespace game {
class BL_GameOverPanel;
}

namespace content::hud {

// Draw order of the results canvas: above the HUD and the pause menu, which stays up
// beneath it once the game is frozen at the end of a run.
inline constexpr int kResultsSortOrder = 20;

// Fills `gameoverCanvas` (a root object; a Canvas is added when it has none) and makes it
// active: a BL_GameOverPanel whose hidden "Content" holds a full-screen backdrop, the
// score and the four tallies with their money and the total, each sliding in after the
// one before (money counting up), and "RESTART" and "MAIN MENU" buttons that call the
// race controller. The panel listens for the end of the run from then on.
game::BL_GameOverPanel& buildResultsPanel(engine::SceneObject& gameoverCanvas);

}  // namespace content::hud
