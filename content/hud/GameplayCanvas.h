#pragma once
// The race HUD: a landscape phone layout at the 1920x1080 reference, built under the race
// scene's "Gameplay Canvas" object (which the race controller shows when the race begins
// and hides at game over).
//
//   top left      score, distance, then the combo, oncoming-side and bomb panels that slide
//                 in from the left edge while they have something to show
//   top centre    the time-attack clock (time-attack races only)
//   top right     camera and pause buttons; the high-speed panel slides in from the right
//   bottom left   left thumb: left/right steering buttons, or the steering wheel, and the
//                 high-beam (horn) button above them; in tilt mode the brake sits here
//   bottom right  right thumb: a tall gas pedal at the edge, brake, handbrake and nitrous
//   bottom centre rev counter and speedometer with the speed read-out, turbo and nitrous
//                 gauges between them (only on cars with the feature)
//
// Which steering scheme shows follows the vehicle settings (buttons, tilt from the stored
// "ControllerType", or the steering wheel); desktop keys and gamepads press the same
// buttons. Nothing of this needs a window: a headless race runs it all, undrawn.
#include "engine/core/Handle.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace game {
class VX_DashboardInputs;
class VX_DesktopControls;
class VX_MobileButtons;
class VX_UIDashboardDisplay;
}  // namespace game

namespace content::hud {

// What the race scene wires to the rest of the game.
struct GameplayCanvas {
    engine::Handle<engine::ui::Canvas> canvas;                   // on the given object
    engine::Handle<game::VX_UIDashboardDisplay> readouts;        // on the given object
    engine::Handle<game::VX_MobileButtons> touchPanel;           // the on-screen controls
    engine::Handle<game::VX_DesktopControls> desktopControls;    // keys and pads on them
    engine::Handle<game::VX_DashboardInputs> gauges;             // needles and gauges
    engine::Handle<engine::ui::Button> pauseButton;              // wire to the pause menu
    engine::Handle<engine::ui::Button> cameraButton;             // wire to the race camera
};

// Builds the HUD under `gameplayCanvas` (the "Gameplay Canvas" object): adds the canvas
// and its root rectangle when missing, uses the read-outs component already on it (or
// adds one), and creates everything else as its children. Call it while the scene is
// being built, before the object wakes; calling it on a live object works as well.
GameplayCanvas buildGameplayCanvas(engine::Scene& scene, engine::SceneObject& gameplayCanvas);

}  // namespace content::hud
