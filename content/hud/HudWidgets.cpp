/*
 * Makes the small pieces the HUD is assembled from. element and filler create a child object with
 * its rectangle, shapeOn puts an image on an object, and backing, icon and text combine these
 * steps. The created object or component is returned by reference, so callers can go on adjusting
 * it.
 */
#include "content/hud/HudWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace content::hud {

// Children draw in creation order, so the order of calls decides what lies on top.
engine::SceneObject& element(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                             glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    engine::SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().place(anchor, at, size);
    return o;
}

engine::SceneObject& filler(engine::Scene& scene, const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().stretch();
    return o;
}

// Decorations pass false for catchesPointers, so a press on a button's icon is left to the
// button's own face.
engine::ui::Image& shapeOn(engine::SceneObject& object, engine::ui::Shape shape, engine::Color color,
                           bool catchesPointers) {
    auto& image = object.addComponent<engine::ui::Image>();
    image.shape = shape;
    image.color = color;
    image.raycastTarget = catchesPointers;
    return image;
}

engine::ui::Image& backing(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                           glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    engine::ui::Image& image =
        shapeOn(element(scene, name, parent, anchor, at, size), engine::ui::Shape::RoundedRect, kPanelColor, false);
    image.setCornerRadius(22.0f);
    return image;
}

engine::ui::Image& icon(engine::Scene& scene, engine::SceneObject& parent, engine::ui::Shape shape, glm::vec2 at,
                        glm::vec2 size, float rotation, engine::Color color) {
    engine::SceneObject& o = element(scene, "Icon", parent, {0.5f, 0.5f}, at, size);
    // No null check is needed because element() has just added the rectangle. The left steering
    // button passes 180 here to flip the arrow that the right one uses unturned.
    o.getComponent<engine::ui::RectTransform>()->setLocalRotation(rotation);
    return shapeOn(o, shape, color, false);
}

engine::ui::Text& text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                       const std::string& value, glm::vec2 at, glm::vec2 size, float fontSize, bool bold,
                       engine::Color color) {
    auto& t = element(scene, name, parent, {0.5f, 0.5f}, at, size).addComponent<engine::ui::Text>(value);
    t.setFontSize(fontSize);
    t.bold = bold;
    t.color = color;
    t.horizontal = engine::ui::HorizontalAlign::Center;
    t.vertical = engine::ui::VerticalAlign::Middle;
    // Lines break only at a newline in the string, as in the handbrake label.
    t.wrap = false;
    return t;
}

}  // namespace content::hud
