// The race read-outs: panels with a small label over a large value. The combo,
// oncoming-side and bomb panels sit at the left edge and the high-speed panel at the
// right, so that sliding them 500 (the bomb bar 1000) units out takes them off screen.
// The oncoming-side panel and the bomb bar share a place: oncoming traffic exists only
// in two-way races, the bomb only in bomb races.
#include "content/hud/HudParts.h"
#include "content/hud/HudWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/controls/VX_UIDashboardDisplay.h"

namespace content::hud {
namespace {

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTopCentre{0.5f, 1.0f};

// A backing panel with a label on its upper part and a value text below; returns the value.
engine::ui::Text& readout(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
                          float valueSize) {
    engine::SceneObject& panel = backing(scene, name, parent, anchor, at, size).object();
    const float h = size.y;
    text(scene, panel, "Label", label, {0.0f, h * 0.28f}, {size.x - 20.0f, h * 0.34f}, h * 0.22f, false, kLabelColor);
    return text(scene, panel, "Value", "0", {0.0f, -h * 0.14f}, {size.x - 20.0f, h * 0.6f}, valueSize, true);
}

// A bar that shows the bomb's charge; it takes no input.
engine::ui::Slider& bombBar(engine::Scene& scene, engine::SceneObject& parent) {
    engine::SceneObject& bar = element(scene, "Bomb Bar", parent, kTopLeft, {330.0f, -385.0f}, {600.0f, 90.0f});
    engine::ui::Image& back = shapeOn(bar, engine::ui::Shape::RoundedRect, kPanelColor, false);
    back.setCornerRadius(22.0f);
    text(scene, bar, "Label", "BOMB", {-230.0f, 0.0f}, {110.0f, 60.0f}, 30.0f, true, {1.0f, 0.45f, 0.3f, 1.0f});

    engine::SceneObject& track = element(scene, "Track", bar, {0.5f, 0.5f}, {60.0f, 0.0f}, {440.0f, 36.0f});
    shapeOn(track, engine::ui::Shape::RoundedRect, {1.0f, 1.0f, 1.0f, 0.18f}, false).setCornerRadius(18.0f);
    engine::SceneObject& fill = filler(scene, "Fill", track);
    shapeOn(fill, engine::ui::Shape::RoundedRect, {1.0f, 0.35f, 0.15f, 1.0f}, false).setCornerRadius(18.0f);

    auto& slider = bar.addComponent<engine::ui::Slider>();
    slider.fillRect = fill.getComponent<engine::ui::RectTransform>();
    slider.setInteractable(false);
    slider.setValueWithoutNotify(1.0f);
    return slider;
}

}  // namespace

void buildReadouts(engine::Scene& scene, engine::SceneObject& root, game::VX_UIDashboardDisplay& readouts) {
    engine::SceneObject& all = filler(scene, "Read-outs", root);
    readouts.score = readout(scene, all, "Score Panel", "SCORE", kTopLeft, {230.0f, -80.0f}, {400.0f, 120.0f}, 58.0f);
    readouts.distance =
        readout(scene, all, "Distance Panel", "DISTANCE KM", kTopLeft, {180.0f, -190.0f}, {300.0f, 84.0f}, 38.0f);
    readouts.combo = readout(scene, all, "Combo Panel", "COMBO", kTopLeft, {180.0f, -285.0f}, {300.0f, 96.0f}, 48.0f);
    readouts.oppositeDirection =
        readout(scene, all, "Wrong Side Panel", "WRONG SIDE", kTopLeft, {180.0f, -385.0f}, {300.0f, 96.0f}, 44.0f);
    readouts.highSpeed =
        readout(scene, all, "High Speed Panel", "HIGH SPEED", kTopRight, {-180.0f, -220.0f}, {300.0f, 96.0f}, 44.0f);
    readouts.timeLeft =
        readout(scene, all, "Time Attack Panel", "TIME LEFT", kTopCentre, {0.0f, -80.0f}, {300.0f, 120.0f}, 60.0f);
    readouts.bombSlider = &bombBar(scene, all);
}

}  // namespace content::hud
