#pragma once
// The three parts of the race HUD, each built under the HUD's root object.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class VX_DashboardInputs;
class VX_MobileButtons;
class VX_UIDashboardDisplay;
}  // namespace game

namespace content::hud {

// Score, distance, combo, timers and bomb bar, wired into the read-outs component.
void buildReadouts(engine::Scene& scene, engine::SceneObject& root, game::VX_UIDashboardDisplay& readouts);
// The on-screen controls under a "Touch Controls" child; returns their panel.
game::VX_MobileButtons& buildTouchControls(engine::Scene& scene, engine::SceneObject& root);
// Rev counter, speedometer (with the speed text for the read-outs) and the boost gauges.
game::VX_DashboardInputs& buildGauges(engine::Scene& scene, engine::SceneObject& root,
                                      game::VX_UIDashboardDisplay& readouts);

}  // namespace content::hud
