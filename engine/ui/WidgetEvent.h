#pragma once
// The events of interface widgets. A copied widget (a cloned button) starts without
// subscribers: its owner subscribes it itself, and the original's handlers, which usually
// point at the original's neighbours, are not called by the copy.
#include "engine/core/Event.h"

namespace engine::ui {

template <class... Args>
class WidgetEvent : public Event<Args...> {
public:
    WidgetEvent() = default;
    WidgetEvent(const WidgetEvent&) : Event<Args...>() {}
    WidgetEvent& operator=(const WidgetEvent&) {
        this->clear();
        return *this;
    }
};

}  // namespace engine::ui
