#pragma once
// Desktop keys and gamepads press the touch panel's own on-screen buttons, so a desktop
// player drives through the same path as a phone player (smoothing, nitrous, schemes):
//
//   gas / brake      Up, W / Down, S; the left stick, the triggers (the settings' vertical axis)
//   left / right     Left, A / Right, D; the left stick (the settings' horizontal axis);
//                    the same keys turn the steering wheel in wheel mode
//   handbrake        the settings' handbrake key (Space; a pad's X presses Space)
//   nitrous          Left or Right Shift, N, or the settings' boost key (F); a pad's right shoulder
//   high beam, horn  H or the settings' high-beam key (K); a pad's left shoulder
//
// In tilt mode the arrow keys tilt the desktop's simulated accelerometer (engine/input),
// which the panel reads like a phone's. Only buttons that are shown are pressed.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class Input;
}

namespace game {

class VX_MobileButtons;
class VX_UIController;

class VX_DesktopControls : public engine::ComponentT<VX_DesktopControls> {
public:
    // How far an axis must be pushed to press its button.
    static constexpr float kAxisPress = 0.5f;

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<VX_MobileButtons> panel;  // the panel on this object when not set

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void releaseAll();
};

}  // namespace game
