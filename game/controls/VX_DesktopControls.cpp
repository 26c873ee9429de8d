/*
 * Polls keys and axes every frame and passes their held state to the panel's buttons and wheel,
 * leaving the driving itself to the panel. Nothing happens while the panel or the input service is
 * missing. A held state outlasts the frame that set it, so disabling the component has to let go
 * of everything.
 */
#include "game/controls/VX_DesktopControls.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/controls/SettingsOrDefaults.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIController.h"
#include "game/controls/VX_UISteeringWheelController.h"

namespace game {
namespace {

using engine::GamepadButton;
using engine::KeyCode;

// A button that is unset, hidden or disabled is passed over.
void press(const engine::Handle<VX_UIController>& button, bool held) {
    if (VX_UIController* b = button.get(); b && b->isActiveAndEnabled()) b->SetKeyHeld(held);
}

}  // namespace

void VX_DesktopControls::awake() {
    if (!panel) panel = getComponent<VX_MobileButtons>();
}

void VX_DesktopControls::update() {
    VX_MobileButtons* p = panel.get();
    const engine::Input* input = engine().findService<engine::Input>();
    if (!p || !input) return;
    const engine::Input& in = *input;
    const VX_Settings& s = SettingsOrDefaults(VXSettingsInstance);

    const float vertical = in.getAxisRaw(s.verticalInput);
    const float horizontal = in.getAxisRaw(s.horizontalInput);
    press(p->gasButton, vertical > kAxisPress);
    press(p->brakeButton, vertical < -kAxisPress);
    press(p->leftButton, horizontal < -kAxisPress);
    press(p->rightButton, horizontal > kAxisPress);
    press(p->handbrakeButton, in.getKey(s.handbrakeKB));
    // All keys of one button are joined into a single call, because each call carries the whole
    // held state and a later false would undo an earlier true.
    press(p->NOSButton, in.getKey(KeyCode::LeftShift) || in.getKey(KeyCode::RightShift) ||
                            in.getKey(KeyCode::N) || in.getKey(s.boostKB) ||
                            in.getGamepadButton(GamepadButton::RightShoulder));
    press(p->headLightsButton, in.getKey(KeyCode::H) || in.getKey(s.highBeamHeadlightsKB) ||
                                   in.getGamepadButton(GamepadButton::LeftShoulder));
    if (VX_UISteeringWheelController* wheel = p->steeringWheel.get()) {
        // The wheel gets full lock or nothing: 0.7 on the axis becomes 1, while 0.5 exactly still
        // counts as centred.
        const float turn = horizontal > kAxisPress ? 1.0f : (horizontal < -kAxisPress ? -1.0f : 0.0f);
        wheel->SteerWithKeys(turn);
    }
}

// Once update stops polling, no key release would reach the buttons, and a held gas key would stay
// pressed.
void VX_DesktopControls::onDisable() { releaseAll(); }

void VX_DesktopControls::releaseAll() {
    VX_MobileButtons* p = panel.get();
    if (!p) return;
    for (const auto* b : {&p->gasButton, &p->brakeButton, &p->leftButton, &p->rightButton, &p->handbrakeButton,
                          &p->NOSButton, &p->headLightsButton})
        press(*b, false);
    if (VX_UISteeringWheelController* wheel = p->steeringWheel.get()) wheel->SteerWithKeys(0.0f);
}

}  // namespace game
