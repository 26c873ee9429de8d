#pragma once
// The race's pause button, pause menu and options panel, carrying BL_OptionsHandler.
#include <functional>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
}
namespace game {
class BL_OptionsHandler;
}

namespace content::hud {

inline constexpr int kPauseSortOrder = 10;

// The steering schemes of the options panel's controls row, in the order of the touch
// panel's ChangeController: buttons, tilt, steering wheel.
enum class SteeringScheme { Buttons = 0, Tilt = 1, Wheel = 2 };

struct PausePanelOptions {
    // Where the pause button goes: the HUD canvas, so it hides with the HUD when the run
    // ends. Null: on the pause canvas itself.
    engine::SceneObject* pauseButtonParent = nullptr;
    // A pause button that already exists (the HUD's own): it is wired to the menu and no
    // other is made.
    engine::ui::Button* existingPauseButton = nullptr;
    // Binds a controls button to its scheme. Without one, a click sends the message
    // "ChangeController" with the scheme's index (an int) to every root object and its
    // descendants, which the touch panel answers.
    std::function<void(engine::SceneObject& button, SteeringScheme scheme)> bindControlButton;
};

// Builds "Pause Canvas" (a root object) with the pause button, the hidden "Paused Menu"
// (dimmed backdrop and title) and "Paused Buttons" (resume, restart, main menu, options,
// camera), and the hidden "Options Menu" (controls, graphics quality, bloom, lens flares,
// lights). Returns its BL_OptionsHandler.
game::BL_OptionsHandler& buildPausePanel(engine::Scene& scene, const PausePanelOptions& options = {});

}  // namespace content::hud
