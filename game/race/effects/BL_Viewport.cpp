/*
 * Projects a world point beside the target through the main camera, scales the result to canvas
 * units and shifts the element by the distance still missing. Until the target, rectangle, canvas
 * and camera are all there, the marker stays where it is.
 */
#include "game/race/effects/BL_Viewport.h"

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

// Canvas point -> the parent's layout space, where anchored positions are measured.
glm::vec2 toParentSpace(const engine::ui::RectTransform& rect, const glm::vec2& canvasPoint) {
    // An element without a parent rectangle is measured in canvas space itself.
    if (const engine::ui::RectTransform* parent = rect.parentRect()) return parent->canvasToLocal(canvasPoint);
    return canvasPoint;
}

}  // namespace

void BL_Viewport::lateUpdate() {
    if (!target) {
        if (auto* car = scene().findObjectOfType<VX_CarControllerV3>()) target = &car->object();
        return;
    }
    auto* rect = getComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    engine::Camera* camera = engine::Camera::main(engine());
    if (!rect || !canvas || !camera) return;

    const glm::vec2 size = canvas->size();
    const engine::ViewportRect& view = camera->rect();
    // The aspect is that of the camera's own part of the canvas: a half-width view on 1920 x 1080
    // gives 960 / 1080, about 0.89.
    const float aspect = (size.x * view.width) / (size.y * view.height);
    // The offset runs along world x, so it does not turn with the car.
    const glm::vec3 beside = target->transform().position() + glm::vec3(leftSide ? -1.0f : 1.0f, 0.0f, 0.0f);
    const glm::vec3 v = camera->worldToViewportPoint(beside, aspect);
    // v is relative to the camera's view: with view.x = 0.5 and view.width = 0.5, v.x = 0.5 lands
    // at 0.75 of the canvas width.
    const glm::vec2 onCanvas{(view.x + v.x * view.width) * size.x, (view.y + v.y * view.height) * size.y};

    // Move the pivot onto the point, whatever the parent's placement.
    const glm::vec2 delta = toParentSpace(*rect, onCanvas) - toParentSpace(*rect, rect->position());
    rect->setAnchoredPosition(rect->anchoredPosition() + delta);
}

}  // namespace game
