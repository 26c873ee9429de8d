// The dashboard dials at the bottom centre, between the thumbs. A needle turns clockwise
// from its dial's zero mark by the angle the gauges component sets: 1 degree per 50 rpm on
// the rev counter (zero mark 80 degrees left of top, so 8,000 rpm is 80 degrees right),
// 1 degree per km/h on the speedometer (zero 130 degrees left of top, 260 km/h at 130
// right), 270 degrees on the small turbo and nitrous dials.
#include <string>

#include "content/hud/HudParts.h"
#include "content/hud/HudWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/VX_DashboardInputs.h"
#include "game/controls/VX_UIDashboardDisplay.h"

namespace content::hud {
namespace {

using engine::ui::Shape;

struct DialLayout {
    const char* name;
    glm::vec2 at;
    float diameter;
    float zeroAngle;  // degrees anticlockwise from the top where the needle rests at 0
    int marks;        // tick marks from 0, one every markStep degrees
    float markStep;
    int redFrom;      // first red mark (marks at and beyond it are drawn red)
};

// A pivot at the dial's centre, turned `degrees` anticlockwise within its parent.
engine::SceneObject& pivot(engine::Scene& scene, engine::SceneObject& parent, const char* name, float degrees) {
    engine::SceneObject& p = element(scene, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    p.getComponent<engine::ui::RectTransform>()->setLocalRotation(degrees);
    return p;
}

// Builds a dial; returns its needle (the object the gauges component turns).
engine::SceneObject& dial(engine::Scene& scene, engine::SceneObject& parent, const DialLayout& d) {
    engine::SceneObject& face = element(scene, d.name, parent, {0.5f, 0.0f}, d.at, {d.diameter, d.diameter});
    shapeOn(face, Shape::Circle, {0.02f, 0.03f, 0.06f, 0.7f}, false);
    const float r = d.diameter * 0.5f;
    engine::SceneObject& rim = filler(scene, "Rim", face);
    shapeOn(rim, Shape::Ring, {1.0f, 1.0f, 1.0f, 0.55f}, false).setThickness(d.diameter * 0.02f);
    for (int k = 0; k < d.marks; ++k) {
        engine::SceneObject& at = pivot(scene, face, "Mark", d.zeroAngle - d.markStep * static_cast<float>(k));
        const engine::Color c = k >= d.redFrom ? engine::Color{1.0f, 0.25f, 0.2f, 1.0f} : engine::Color{1, 1, 1, 0.9f};
        icon(scene, at, Shape::Plain, {0.0f, r * 0.82f}, {d.diameter * 0.02f, r * 0.16f}, 0.0f, c);
    }
    engine::SceneObject& needle = pivot(scene, face, "Needle", 0.0f);
    engine::SceneObject& zero = pivot(scene, needle, "Zero", d.zeroAngle);
    icon(scene, zero, Shape::Plain, {0.0f, r * 0.4f}, {d.diameter * 0.025f, r * 0.8f}, 0.0f, {1.0f, 0.4f, 0.1f, 1.0f});
    icon(scene, face, Shape::Circle, {0, 0}, {d.diameter * 0.12f, d.diameter * 0.12f}, 0.0f, {0.9f, 0.9f, 0.9f, 1.0f});
    return needle;
}

}  // namespace

game::VX_DashboardInputs& buildGauges(engine::Scene& scene, engine::SceneObject& root,
                                      game::VX_UIDashboardDisplay& readouts) {
    engine::SceneObject& dash = filler(scene, "Dashboard", root);
    auto& gauges = dash.addComponent<game::VX_DashboardInputs>();

    // Low and wide apart, between the thumbs' controls: the car drives in the middle of
    // the picture just above them.
    engine::SceneObject& rpm = dial(scene, dash, {"Rev Counter", {-300.0f, 120.0f}, 220.0f, 80.0f, 9, 20.0f, 7});
    text(scene, *rpm.parent(), "Label", "RPM x1000", {0.0f, -60.0f}, {180.0f, 32.0f}, 20.0f, false, kLabelColor);
    engine::SceneObject& kmh = dial(scene, dash, {"Speedometer", {300.0f, 120.0f}, 220.0f, 130.0f, 14, 20.0f, 99});
    readouts.speed = text(scene, *kmh.parent(), "Speed", "0", {0.0f, -44.0f}, {160.0f, 46.0f}, 40.0f, true);
    text(scene, *kmh.parent(), "Label", "KM/H", {0.0f, -80.0f}, {160.0f, 28.0f}, 20.0f, false, kLabelColor);

    engine::SceneObject& nos = dial(scene, dash, {"Nitrous Gauge", {0.0f, 250.0f}, 140.0f, 135.0f, 4, 90.0f, 99});
    text(scene, *nos.parent(), "Label", "NOS", {0.0f, -40.0f}, {100.0f, 30.0f}, 22.0f, true, kLabelColor);
    engine::SceneObject& turbo = dial(scene, dash, {"Turbo Gauge", {0.0f, 95.0f}, 140.0f, 135.0f, 4, 90.0f, 3});
    text(scene, *turbo.parent(), "Label", "TURBO", {0.0f, -40.0f}, {100.0f, 30.0f}, 20.0f, true, kLabelColor);

    gauges.RPMNeedle = rpm;
    gauges.KMHNeedle = kmh;
    gauges.NOSGauge = nos.parent();
    gauges.NoSNeedle = nos;
    gauges.turboGauge = turbo.parent();
    gauges.BoostNeedle = turbo;
    // Shown by the gauges component on cars that have the feature.
    nos.parent()->setActive(false);
    turbo.parent()->setActive(false);
    return gauges;
}

}  // namespace content::hud
