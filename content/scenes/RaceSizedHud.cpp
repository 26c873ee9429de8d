/*
 * Builds a stand-alone race interface from images and texts and keeps it moving from the clock,
 * with no game state behind it. Builder creates the rectangles and counts every image and text.
 * addRaceSizedHud lays out the canvas with it and hands the widgets that change to a HudNumbers
 * component on that canvas. The component rewrites them in update, so all its pointers must be
 * filled in before the first frame. The pause button and the touch controls are only drawn; no
 * handlers are attached to them.
 */
#include "content/scenes/RaceSizedHud.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::showcase {
namespace {

using engine::SceneObject;
namespace ui = engine::ui;

// Ticks the numbers a race interface shows.
class HudNumbers : public engine::ComponentT<HudNumbers> {
public:
    // These point at components below the same canvas. update uses them without a null check, so a
    // new field here also needs its assignment in addRaceSizedHud.
    ui::Text* score = nullptr;
    ui::Text* combo = nullptr;
    ui::Text* distance = nullptr;
    ui::Text* clock = nullptr;
    ui::Text* speed = nullptr;
    ui::Text* gear = nullptr;
    ui::Image* gauge = nullptr;
    ui::Image* boost = nullptr;

    void update() override {
        const double t = engine().time().time();
        // Swings between 110 and 190 km/h; the speed digits, the gear and the gauge all follow
        // from this one value.
        const float kmh = 150.0f + 40.0f * static_cast<float>(std::sin(t * 0.7));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(t * 1234.0));
        score->setText(buf);
        // Steps once a second through 1 to 5: at t = 7.3 s it shows 1 + 7 % 5 = 3.
        std::snprintf(buf, sizeof buf, "NEAR MISS x%d", 1 + static_cast<int>(t) % 5);
        combo->setText(buf);
        std::snprintf(buf, sizeof buf, "%.2f km", t * 0.045);
        distance->setText(buf);
        // The width of 4 includes the point, so seconds below ten get a leading zero: 65.3 s reads
        // 01:05.3.
        std::snprintf(buf, sizeof buf, "%02d:%04.1f", static_cast<int>(t) / 60, std::fmod(t, 60.0));
        clock->setText(buf);
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(kmh));
        speed->setText(buf);
        // The speed is cut to a whole number before an integer division: 110 km/h gives 2 + 2 =
        // gear 4, and 190 km/h gives 2 + 4 = gear 6.
        gear->setText(std::to_string(2 + static_cast<int>(kmh) / 40));
        gauge->setFillAmount(kmh / 260.0f);
        // Fills over ten seconds, then drops back to empty.
        boost->setFillAmount(static_cast<float>(std::fmod(t * 0.1, 1.0)));
    }
};

struct Builder {
    engine::Scene& scene;
    int graphics = 0;

    // A bare rectangle draws nothing, so it does not add to the graphics count.
    SceneObject& rect(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
        SceneObject& o = scene.createObject(name, &parent);
        o.addComponent<ui::RectTransform>().place(anchor, at, size);
        return o;
    }
    // Every image goes through here, panels included, which is why panel does not count again. An
    // image added to an object directly would be left out of the total.
    ui::Image& image(SceneObject& o, ui::Shape shape, const engine::Color& color) {
        auto& i = o.addComponent<ui::Image>();
        i.shape = shape;
        i.color = color;
        ++graphics;
        return i;
    }
    ui::Image& panel(const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
        ui::Image& i = image(rect(name, parent, anchor, at, size), ui::Shape::RoundedRect, {0.04f, 0.06f, 0.1f, 0.6f});
        i.setCornerRadius(20.0f);
        return i;
    }
    ui::Text& text(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize,
                   bool bold, ui::HorizontalAlign align = ui::HorizontalAlign::Center) {
        auto& t = rect(name, parent, anchor, at, size).addComponent<ui::Text>();
        t.setFontSize(fontSize);
        t.bold = bold;
        t.horizontal = align;
        t.vertical = ui::VerticalAlign::Middle;
        t.color = {1, 1, 1, 1};
        ++graphics;
        return t;
    }
};

}  // namespace

int addRaceSizedHud(engine::Scene& scene) {
    Builder b{scene};
    SceneObject& canvasObject = scene.createObject("Race Canvas");
    canvasObject.addComponent<ui::Canvas>();
    canvasObject.addComponent<ui::RectTransform>();
    auto& numbers = canvasObject.addComponent<HudNumbers>();

    // Top left: the score and the current combo.
    SceneObject& scorePanel = b.panel("Score Panel", canvasObject, {0, 1}, {230, -100}, {420, 160}).object();
    // Labels are placed from the panel's bottom-left corner: x 210 is half the panel's width of
    // 420, which centres them.
    b.text(scorePanel, "Score Label", {0, 0}, {210, 125}, {380, 40}, 28, false).setText("SCORE");
    numbers.score = &b.text(scorePanel, "Score", {0, 0}, {210, 65}, {380, 70}, 60, true);
    SceneObject& comboPanel = b.panel("Combo Panel", canvasObject, {0.5f, 1}, {0, -230}, {520, 80}).object();
    numbers.combo = &b.text(comboPanel, "Combo", {0, 0}, {260, 40}, {500, 70}, 44, true);

    // Top middle: distance and time; top right: pause.
    SceneObject& runPanel = b.panel("Run Panel", canvasObject, {0.5f, 1}, {0, -70}, {560, 110}).object();
    // Distance and time share the 560 wide panel: 140 and 420 are the middles of its left and
    // right halves.
    numbers.distance = &b.text(runPanel, "Distance", {0, 0}, {140, 55}, {260, 60}, 40, true);
    numbers.clock = &b.text(runPanel, "Time", {0, 0}, {420, 55}, {260, 60}, 40, true);
    SceneObject& pause = b.rect("Pause Button", canvasObject, {1, 1}, {-90, -90}, {120, 120});
    b.image(pause, ui::Shape::Circle, {0.04f, 0.06f, 0.1f, 0.6f});
    b.image(b.rect("Pause Icon", pause, {0.5f, 0.5f}, {0, 0}, {56, 56}), ui::Shape::Pause, {1, 1, 1, 1});

    // Bottom middle: the speed gauge.
    SceneObject& gaugeObject = b.rect("Speed Gauge", canvasObject, {0.5f, 0}, {0, 170}, {300, 300});
    b.image(gaugeObject, ui::Shape::Circle, {0.04f, 0.06f, 0.1f, 0.55f});
    ui::Image& ring = b.image(b.rect("Gauge Ring", gaugeObject, {0.5f, 0.5f}, {0, 0}, {270, 270}), ui::Shape::Ring,
                              {1.0f, 0.55f, 0.1f, 1.0f});
    ring.setThickness(18.0f);
    ring.fillMethod = ui::FillMethod::Radial;
    ring.setRadialStart(-135.0f);
    // HudNumbers fills this ring up to speed / 260, so it moves between about 0.42 and 0.73 of a
    // full fill.
    numbers.gauge = &ring;
    numbers.speed = &b.text(gaugeObject, "Speed", {0.5f, 0.5f}, {0, 15}, {240, 100}, 88, true);
    b.text(gaugeObject, "Unit", {0.5f, 0.5f}, {0, -55}, {200, 40}, 30, false).setText("km/h");
    numbers.gear = &b.text(gaugeObject, "Gear", {0.5f, 0.5f}, {0, -105}, {80, 50}, 40, true);

    // Above the gauge: the boost bar.
    SceneObject& bar = b.rect("Boost Bar", canvasObject, {0.5f, 0}, {0, 350}, {420, 28});
    b.image(bar, ui::Shape::RoundedRect, {1, 1, 1, 0.25f}).setCornerRadius(14.0f);
    SceneObject& barFill = scene.createObject("Boost Fill", &bar);
    // The fill covers the whole bar; HudNumbers changes its fill amount and leaves the rectangle
    // alone.
    barFill.addComponent<ui::RectTransform>().stretch();
    ui::Image& fill = b.image(barFill, ui::Shape::RoundedRect, {0.3f, 0.8f, 1.0f, 1.0f});
    fill.setCornerRadius(14.0f);
    numbers.boost = &fill;

    // Touch controls: steering on the left, pedals on the right.
    for (int side = 0; side < 2; ++side) {
        SceneObject& steer = b.rect(side ? "Steer Right" : "Steer Left", canvasObject, {0, 0},
                                    {side ? 400.0f : 160.0f, 160.0f}, {200, 200});
        b.image(steer, ui::Shape::Circle, {1, 1, 1, 0.3f});
        SceneObject& arrow = b.rect("Arrow", steer, {0.5f, 0.5f}, {0, 0}, {100, 100});
        b.image(arrow, ui::Shape::Arrow, {1, 1, 1, 0.9f});
        // Both buttons use the same arrow shape, so the left one is turned half round.
        if (!side) arrow.getComponent<ui::RectTransform>()->setLocalRotation(180.0f);
    }
    // Negative x offsets count inwards from the right edge. Both pedals end at the same height
    // above the bottom: 150 - 240 / 2 and 190 - 320 / 2 are both 30.
    SceneObject& brake = b.rect("Brake Pedal", canvasObject, {1, 0}, {-400, 150}, {170, 240});
    b.image(brake, ui::Shape::RoundedRect, {0.9f, 0.2f, 0.15f, 0.45f}).setCornerRadius(24.0f);
    b.text(brake, "Brake Label", {0.5f, 0.5f}, {0, 0}, {160, 50}, 34, true).setText("BRAKE");
    SceneObject& gas = b.rect("Throttle Pedal", canvasObject, {1, 0}, {-170, 190}, {190, 320});
    b.image(gas, ui::Shape::RoundedRect, {0.2f, 0.85f, 0.3f, 0.45f}).setCornerRadius(24.0f);
    b.text(gas, "Throttle Label", {0.5f, 0.5f}, {0, 0}, {180, 50}, 34, true).setText("GAS");

    // With the layout above this comes to 25.
    return b.graphics;
}

}  // namespace content::showcase
