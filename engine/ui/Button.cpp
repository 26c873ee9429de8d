/*
 * Turns a pointer click into the button's click event, if interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.raise();
}

}  // namespace engine::ui
