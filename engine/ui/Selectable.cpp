/*
 * Counts the pointers holding a widget and derives its graphic's tint from that count and the
 * interactable state. Each change reapplies the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    applyTint();
}

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    applyTint();
}

bool Selectable::isInteractable() const { return interactable_ && groupStateOf(object()).interactable; }

// Group flags can change without telling anyone; the tint catches up every frame.
void Selectable::lateUpdate() { applyTint(); }

void Selectable::onDisable() {
    // A release may arrive after this, which is why onPointerUp() refuses to go below zero.
    presses_ = 0;
    applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    ++presses_;
    applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
    if (presses_ > 0) --presses_;
    applyTint();
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed, even while a pointer still holds the widget.
    g->tint = !isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
}

}  // namespace engine::ui
