#pragma once
// Small builders for the race HUD: pinned rectangles, dark backing panels (so text reads
// over a bright day road and a dark night one), labels and value texts, icon images.
// Everything is in canvas units of the 1920x1080 reference, y up.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace content::hud {

inline constexpr engine::Color kPanelColor{0.03f, 0.04f, 0.08f, 0.62f};
inline constexpr engine::Color kLabelColor{0.78f, 0.84f, 0.92f, 1.0f};
inline constexpr engine::Color kValueColor{1.0f, 1.0f, 1.0f, 1.0f};

// A child pinned to one anchor point of its parent, its centre at `at` from that point.
engine::SceneObject& element(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                             glm::vec2 anchor, glm::vec2 at, glm::vec2 size);
// A child filling its parent.
engine::SceneObject& filler(engine::Scene& scene, const std::string& name, engine::SceneObject& parent);
// A rounded dark panel that pointers pass through.
engine::ui::Image& backing(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                           glm::vec2 anchor, glm::vec2 at, glm::vec2 size);
// A shape filling `object`, optionally ignored by pointers.
engine::ui::Image& shapeOn(engine::SceneObject& object, engine::ui::Shape shape, engine::Color color,
                           bool catchesPointers);
// A centred icon inside its parent; pointers reach the parent (the button) through it.
engine::ui::Image& icon(engine::Scene& scene, engine::SceneObject& parent, engine::ui::Shape shape, glm::vec2 at,
                        glm::vec2 size, float rotation = 0.0f, engine::Color color = {1, 1, 1, 0.9f});
// Centred text placed within its parent's rectangle, measured from the parent's centre.
engine::ui::Text& text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                       const std::string& value, glm::vec2 at, glm::vec2 size, float fontSize, bool bold,
                       engine::Color color = kValueColor);

}  // namespace content::hud
