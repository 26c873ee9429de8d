#include "game/controls/UiPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

glm::vec2 canvasPositionOf(const engine::SceneObject& element) {
    if (const auto* rt = element.getComponent<engine::ui::RectTransform>()) return rt->position();
    const glm::vec3 p = element.transform().position();
    return {p.x, p.y};
}

void moveToCanvasPosition(engine::SceneObject& element, const glm::vec2& canvasPoint) {
    auto* rt = element.getComponent<engine::ui::RectTransform>();
    if (!rt) {
        const glm::vec3 p = element.transform().position();
        element.transform().setPosition({canvasPoint.x, canvasPoint.y, p.z});
        return;
    }
    const glm::vec2 from = rt->position();
    // The anchored position lives in the parent's rectangle space, which may be scaled
    // or turned relative to the canvas.
    glm::vec2 shift = canvasPoint - from;
    if (const engine::ui::RectTransform* parent = rt->parentRect())
        shift = parent->canvasToLocal(canvasPoint) - parent->canvasToLocal(from);
    rt->setAnchoredPosition(rt->anchoredPosition() + shift);
}

}  // namespace game
