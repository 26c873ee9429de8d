#pragma once
// The car world of the vehicle tests with the race HUD built into its live scene: the
// settings in mobile mode, fingers and keys fed the way the window feeds them (the input
// service's frame first, then the engine's), and helpers to touch a control.
#include <gtest/gtest.h>

#include "content/hud/GameplayCanvas.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIController.h"
#include "game/controls/VX_UISteeringWheelController.h"
#include "game/vehicle/controller/CarFixture.h"

namespace controlstest {

class HudWorld : public vehicletest::CarWorld {
protected:
    HudWorld() { settings().controllerType = game::VX_Settings::ControllerType::Mobile; }

    // Builds the HUD (after any settings changes the test wants at start).
    void buildHud() {
        engine::SceneObject& root = scene().createObject("Gameplay Canvas");
        hud = content::hud::buildGameplayCanvas(scene(), root);
        ASSERT_TRUE(hud.canvas);
        hud.canvas->setTargetSize(1920, 1080);
    }
    game::VX_MobileButtons& panel() { return *hud.touchPanel; }

    // Frames as the window runs them: the input's frame, then the engine's.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input.beginFrame(vehicletest::kStep);
            ui().refresh();
            engine.frame(vehicletest::kStep);
        }
    }
    void stepSeconds(float s) { step(static_cast<int>(s / vehicletest::kStep + 0.5f)); }

    engine::ui::UiInput& ui() { return engine::ui::UiInput::of(engine); }
    glm::vec2 screenOf(const engine::SceneObject& o) const {
        return hud.canvas->canvasToScreen(o.getComponent<engine::ui::RectTransform>()->position());
    }
    void touch(int finger, const engine::SceneObject& o) { ui().pointerDown(finger, screenOf(o)); }
    void slideTo(int finger, const engine::SceneObject& o) { ui().pointerMove(finger, screenOf(o)); }
    void lift(int finger, const engine::SceneObject& o) { ui().pointerUp(finger, screenOf(o)); }

    engine::Input& input = engine.service<engine::Input>();
    content::hud::GameplayCanvas hud;
};

}  // namespace controlstest
