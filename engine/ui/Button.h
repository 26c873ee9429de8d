#pragma once
// A push button: onClick is raised when a pointer goes down and comes up on it while it is
// interactable (a press that slid onto it from elsewhere does not click).
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

class Button : public ComponentT<Button, Selectable> {
public:
    WidgetEvent<> onClick;

    void onPointerClick(const PointerEvent& e) override;
};

}  // namespace engine::ui
