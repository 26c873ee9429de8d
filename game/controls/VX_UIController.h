#pragma once
// One on-screen pedal or button. While it is held its value rises towards 1 at the
// settings' UIButtonSensitivity per second; released, it falls back to 0 at
// UIButtonGravity per second (with the defaults: full in a third of a second, empty in
// a fifth). The touch panel reads `input`.
//
// It is held while any finger (or the mouse) is down on it, or while a desktop key or
// gamepad button presses it: each pointer counts on its own, so lifting one of two
// fingers on the same pedal keeps it held. A finger that slides off lets go of it (and
// presses whatever it slides onto, see engine/ui/UiInput.h).
#include <set>

#include "engine/core/Component.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

class VX_UIController : public engine::ComponentT<VX_UIController> {
public:
    CachedAsset<VX_Settings> VXSettingsInstance;
    float input = 0.0f;     // 0..1
    bool pressing = false;  // a finger, the mouse or a key holds it

    float sensitivity() const;  // rise per second
    float gravity() const;      // fall per second

    // The alternative press callback, for a widget that reports held/released itself.
    void OnPress(bool isPressed) { pressing = isPressed; }
    // A desktop key or gamepad button holds (true) or lets go of (false) the button.
    void SetKeyHeld(bool held);
    bool keyHeld() const { return keyHeld_; }

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void update() override;
    void onDisable() override;

private:
    std::set<int> pointers_;  // ids of the pointers down on it
    bool keyHeld_ = false;
};

}  // namespace game
