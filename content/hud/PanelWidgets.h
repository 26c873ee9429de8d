#pragma once
// Building blocks of the race's interface panels, laid out in the canvas's 1920x1080
// reference units: rectangles, labels, backdrops and buttons big enough for a thumb
// (at least 130 reference units tall, about 48 dp on a phone held landscape). Panels
// bring their own dark backing, so their texts read the same over a bright day road and
// a night one.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace content::hud {

inline constexpr float kButtonHeight = 140.0f;
inline const engine::Color kPanelColor{0.05f, 0.07f, 0.12f, 0.92f};
inline const engine::Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
inline const engine::Color kButtonColor{0.95f, 0.45f, 0.10f, 1.0f};
inline const engine::Color kQuietButtonColor{0.22f, 0.26f, 0.34f, 1.0f};
inline const engine::Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Color kFigureColor{1.0f, 0.82f, 0.25f, 1.0f};

// A child pinned to one anchor of its parent, its pivot at `at` from that anchor.
engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 at, glm::vec2 size);
// A child filling its parent.
engine::SceneObject& fill(engine::SceneObject& parent, const std::string& name);

engine::ui::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        glm::vec2 at, glm::vec2 size, float fontSize,
                        engine::ui::HorizontalAlign align = engine::ui::HorizontalAlign::Center,
                        engine::Color color = kTextColor);

engine::ui::Image& backing(engine::SceneObject& object, engine::Color color, float cornerRadius = 24.0f);

// A rounded button with a centred caption and a click sound; `onClick` runs on each click.
engine::ui::Button& button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 at, glm::vec2 size, std::function<void()> onClick,
                           engine::Color color = kButtonColor);

}  // namespace content::hud
