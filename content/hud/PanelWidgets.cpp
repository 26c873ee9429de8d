/*
 * Assembles the objects that the pause, results and pop-up panels are made of. `rect` and `fill`
 * create a child in the parent's scene and give it its rectangle; `label` and `button` start from
 * `rect`, and `button` then adds a backing, a click sound and a caption of its own. Callers get
 * references back and adjust them further.
 */
#include "content/hud/PanelWidgets.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/BL_ButtonSound.h"

namespace content::hud {

engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 at, glm::vec2 size) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    auto& r = o.addComponent<engine::ui::RectTransform>();
    r.setPivot(pivot);
    r.place(anchor, at, size);
    return o;
}

engine::SceneObject& fill(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().stretch();
    return o;
}

engine::ui::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 at,
                        glm::vec2 size, float fontSize, engine::ui::HorizontalAlign align, engine::Color color) {
    // The zero anchor makes `at` count from the parent's bottom-left corner to the label's centre.
    auto& t = rect(parent, name, {0.0f, 0.0f}, {0.5f, 0.5f}, at, size).addComponent<engine::ui::Text>(text);
    t.setFontSize(fontSize);
    t.bold = true;
    t.color = color;
    t.horizontal = align;
    t.vertical = engine::ui::VerticalAlign::Middle;
    t.wrap = false;
    return t;
}

engine::ui::Image& backing(engine::SceneObject& object, engine::Color color, float cornerRadius) {
    auto& image = object.addComponent<engine::ui::Image>();
    // A radius of zero gives a plain rectangle, as the full-screen backdrops use.
    image.shape = cornerRadius > 0.0f ? engine::ui::Shape::RoundedRect : engine::ui::Shape::Plain;
    if (cornerRadius > 0.0f) image.setCornerRadius(cornerRadius);
    image.color = color;
    return image;
}

engine::ui::Button& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 at, glm::vec2 size, std::function<void()> onClick, engine::Color color) {
    engine::SceneObject& o = rect(parent, name, {0.0f, 0.0f}, {0.5f, 0.5f}, at, size);
    backing(o, color, 28.0f);
    auto& b = o.addComponent<engine::ui::Button>();
    o.addComponent<game::BL_ButtonSound>();
    // Half the size is the button's own centre seen from its bottom-left corner: a 360 by 140
    // button puts its caption at 180, 70.
    label(o, "Caption", caption, size * 0.5f, size, 48.0f);
    // An empty callback is not subscribed; the options rows pass nullptr and wire the returned
    // button themselves.
    if (onClick) b.onClick.subscribe(std::move(onClick));
    return b;
}

}  // namespace content::hud
