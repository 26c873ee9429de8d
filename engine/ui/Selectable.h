#pragma once
// The common part of buttons, toggles, sliders and scroll bars: an interactable flag and a
// colour tint on a target graphic (normal, pressed while any pointer holds it, disabled
// when not interactable itself or under a canvas group that is not). The target graphic
// defaults to the first graphic on the same object. Tints switch at once.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
public:
    Handle<Graphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Selectable() = default;
    // A copy keeps the settings; it is not pressed.
    Selectable(const Selectable& other)
        : Component(other),
          PointerHandler(other),
          targetGraphic(other.targetGraphic),
          normalColor(other.normalColor),
          pressedColor(other.pressedColor),
          disabledColor(other.disabledColor),
          interactable_(other.interactable_) {}

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable itself and under no canvas group that forbids it.
    bool isInteractable() const;
    bool isPressed() const { return presses_ > 0; }

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void applyTint();

private:
    bool interactable_ = true;
    int presses_ = 0;  // one per pointer holding it
};

}  // namespace engine::ui
