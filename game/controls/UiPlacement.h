#pragma once
// Where an interface element sits in canvas space, and moving it there, whatever its
// anchors and parents: the touch panel puts one button in another's place with it.
#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace game {

// The element's pivot in canvas space (an object without a rectangle: its world x, y).
glm::vec2 canvasPositionOf(const engine::SceneObject& element);
// Shifts the element's anchored position so that its pivot lands on `canvasPoint`.
void moveToCanvasPosition(engine::SceneObject& element, const glm::vec2& canvasPoint);

}  // namespace game
