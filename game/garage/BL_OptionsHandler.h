#pragma once
// The race's pause menu. It follows the race controller's pause state through its two
// events: on pause it shows the pause panels, pauses the listener and stops time; on
// resume it hides them and lets time and sound run again. Its operations are what the
// menu's buttons are bound to. When the window loses focus or is minimised during a run,
// the race pauses through the same path and stays paused until the player resumes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class BL_OptionsHandler : public engine::ComponentT<BL_OptionsHandler> {
public:
    // The race camera (BL_CarCamera) takes this message, sent to the main camera's object,
    // as a request for its next view.
    static constexpr const char* kChangeCameraMessage = "ChangeCamera";
    static constexpr const char* kMainCameraName = "Main Camera";

    engine::Handle<engine::SceneObject> pausedMenu;
    engine::Handle<engine::SceneObject> pausedButtons;
    engine::Handle<engine::SceneObject> optionsMenu;

    // The pause button: pauses a running race and resumes a paused one.
    void ResumeGame();
    void RestartGame();
    void MainMenu();
    void OptionsMenu(bool open);
    // Asks the race camera for its next view; does nothing in a scene without one.
    void ChangeCamera();

    void onEnable() override;
    void onDisable() override;

private:
    void onPaused();
    void onResumed();
    void onApplicationFocus(bool focused);
    void showPanels(bool shown);

    engine::Subscription<> paused_;
    engine::Subscription<> resumed_;
    engine::Subscription<bool> focus_;
};

}  // namespace game
