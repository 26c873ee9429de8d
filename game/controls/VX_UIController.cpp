/*
 * Events only settle whether the button is held; the per-frame update then ramps the value up or
 * down from that flag and keeps it within 0 to 1.
 */
#include "game/controls/VX_UIController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"
#include "game/controls/SettingsOrDefaults.h"

namespace game {

float VX_UIController::sensitivity() const { return SettingsOrDefaults(VXSettingsInstance).UIButtonSensitivity; }

float VX_UIController::gravity() const { return SettingsOrDefaults(VXSettingsInstance).UIButtonGravity; }

void VX_UIController::SetKeyHeld(bool held) {
    // A repeated state returns before pressing is recomputed, so reporting "not held" every frame
    // does not cancel a press made through OnPress.
    if (held == keyHeld_) return;
    keyHeld_ = held;
    pressing = keyHeld_ || !pointers_.empty();
}

void VX_UIController::onPointerDown(const engine::PointerEvent& e) {
    pointers_.insert(e.pointerId);
    pressing = true;
}

void VX_UIController::onPointerUp(const engine::PointerEvent& e) {
    pointers_.erase(e.pointerId);
    pressing = keyHeld_ || !pointers_.empty();
}

void VX_UIController::update() {
    const float dt = time().deltaTime();
    input += pressing ? dt * sensitivity() : -dt * gravity();
    input = std::clamp(input, 0.0f, 1.0f);
}

void VX_UIController::onDisable() {
    input = 0.0f;
    pressing = false;
    // An id left in the set would keep the button held after it is enabled again.
    pointers_.clear();
    keyHeld_ = false;
}

}  // namespace game
