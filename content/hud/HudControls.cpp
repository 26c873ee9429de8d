// The on-screen controls. Thumb zones: the left thumb steers from the bottom-left corner
// (two buttons, or the wheel that replaces them), the right thumb drives from the
// bottom-right corner (a tall gas pedal at the edge, the brake beside it, handbrake and
// nitrous above). Every control is at least 150 reference units across (about 60 dp on
// a typical phone), the pedals larger, with gaps so a thumb does not catch two at once.
#include "content/hud/HudParts.h"
#include "content/hud/HudWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "game/controls/VX_DesktopControls.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIController.h"
#include "game/controls/VX_UISteeringWheelController.h"

namespace content::hud {
namespace {

using engine::ui::Shape;

constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

// A held control: a translucent rounded face that takes the fingers, with an icon or a label.
game::VX_UIController& pad(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           glm::vec2 anchor, glm::vec2 at, glm::vec2 size, engine::Color face) {
    engine::SceneObject& o = element(scene, name, parent, anchor, at, size);
    shapeOn(o, Shape::RoundedRect, face, true).setCornerRadius(34.0f);
    return o.addComponent<game::VX_UIController>();
}

game::VX_UISteeringWheelController& wheel(engine::Scene& scene, engine::SceneObject& parent) {
    engine::SceneObject& o = element(scene, "Steering Wheel", parent, kBottomLeft, {300.0f, 270.0f}, {420.0f, 420.0f});
    engine::ui::Image& rim = shapeOn(o, Shape::Ring, {1.0f, 1.0f, 1.0f, 0.55f}, true);
    rim.setThickness(54.0f);
    o.addComponent<engine::ui::CanvasGroup>();
    o.addComponent<engine::ui::EventTrigger>();
    // Spokes and a top mark turn with the rim, so the player sees how far it is turned.
    icon(scene, o, Shape::Plain, {0.0f, 0.0f}, {330.0f, 28.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 0.45f});
    icon(scene, o, Shape::Plain, {0.0f, -90.0f}, {28.0f, 180.0f}, 0.0f, {1.0f, 1.0f, 1.0f, 0.45f});
    icon(scene, o, Shape::Circle, {0.0f, 0.0f}, {120.0f, 120.0f}, 0.0f, {0.1f, 0.1f, 0.12f, 0.75f});
    icon(scene, o, Shape::Plain, {0.0f, 183.0f}, {26.0f, 54.0f}, 0.0f, {1.0f, 0.55f, 0.1f, 1.0f});
    auto& w = o.addComponent<game::VX_UISteeringWheelController>();
    o.setActive(false);  // the panel shows it in steering-wheel mode
    return w;
}

}  // namespace

game::VX_MobileButtons& buildTouchControls(engine::Scene& scene, engine::SceneObject& root) {
    engine::SceneObject& zone = filler(scene, "Touch Controls", root);
    auto& panel = zone.addComponent<game::VX_MobileButtons>();
    zone.addComponent<game::VX_DesktopControls>().panel = panel;

    const engine::Color steerFace{1.0f, 1.0f, 1.0f, 0.22f};
    auto& left = pad(scene, zone, "Left Button", kBottomLeft, {165.0f, 185.0f}, {230.0f, 250.0f}, steerFace);
    icon(scene, left.object(), Shape::Arrow, {0, 0}, {110, 110}, 180.0f);
    auto& right = pad(scene, zone, "Right Button", kBottomLeft, {425.0f, 185.0f}, {230.0f, 250.0f}, steerFace);
    icon(scene, right.object(), Shape::Arrow, {0, 0}, {110, 110});
    auto& lights = pad(scene, zone, "Headlights Button", kBottomLeft, {110.0f, 560.0f}, {150.0f, 150.0f},
                       {1.0f, 0.92f, 0.55f, 0.25f});
    text(scene, lights.object(), "Label", "HORN", {0, 0}, {150, 60}, 32.0f, true);

    auto& gas = pad(scene, zone, "Gas Button", kBottomRight, {-160.0f, 240.0f}, {220.0f, 380.0f},
                    {0.35f, 0.95f, 0.45f, 0.3f});
    icon(scene, gas.object(), Shape::Triangle, {0, 20}, {110, 100});
    text(scene, gas.object(), "Label", "GAS", {0, -110}, {200, 60}, 36.0f, true);
    auto& brake = pad(scene, zone, "Brake Button", kBottomRight, {-420.0f, 175.0f}, {240.0f, 230.0f},
                      {1.0f, 0.35f, 0.3f, 0.3f});
    icon(scene, brake.object(), Shape::Triangle, {0, 20}, {100, 90}, 180.0f);
    text(scene, brake.object(), "Label", "BRAKE", {0, -75}, {220, 60}, 34.0f, true);
    auto& handbrake = pad(scene, zone, "Handbrake Button", kBottomRight, {-420.0f, 400.0f}, {200.0f, 160.0f},
                          {1.0f, 0.75f, 0.2f, 0.28f});
    text(scene, handbrake.object(), "Label", "HAND\nBRAKE", {0, 0}, {190, 120}, 30.0f, true);
    auto& nitrous = pad(scene, zone, "Nitrous Button", kBottomRight, {-160.0f, 540.0f}, {190.0f, 190.0f},
                        {0.3f, 0.65f, 1.0f, 0.32f});
    text(scene, nitrous.object(), "Label", "NOS", {0, 0}, {180, 70}, 44.0f, true);

    panel.gasButton = gas;
    panel.brakeButton = brake;
    panel.leftButton = left;
    panel.rightButton = right;
    panel.handbrakeButton = handbrake;
    panel.NOSButton = nitrous;
    panel.headLightsButton = lights;
    panel.steeringWheel = wheel(scene, zone);
    return panel;
}

}  // namespace content::hud
