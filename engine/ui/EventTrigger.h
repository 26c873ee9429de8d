#pragma once
// Callbacks per pointer event type for its object, added at run time. It captures the
// pointer (keeps the press while the pointer moves off it) when it has any drag callbacks.
// A copied trigger starts without callbacks.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

enum class PointerEventType { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

class EventTrigger : public ComponentT<EventTrigger>, public PointerHandler {
public:
    using Callback = std::function<void(const PointerEvent&)>;

    EventTrigger() = default;
    EventTrigger(const EventTrigger& other) : ComponentT<EventTrigger>(other) {}

    void add(PointerEventType type, Callback callback);
    void clear() { entries_.clear(); }
    int count(PointerEventType type) const;

    void onPointerDown(const PointerEvent& e) override { fire(PointerEventType::Down, e); }
    void onPointerUp(const PointerEvent& e) override { fire(PointerEventType::Up, e); }
    void onPointerClick(const PointerEvent& e) override { fire(PointerEventType::Click, e); }
    void onPointerEnter(const PointerEvent& e) override { fire(PointerEventType::Enter, e); }
    void onPointerExit(const PointerEvent& e) override { fire(PointerEventType::Exit, e); }
    void onBeginDrag(const PointerEvent& e) override { fire(PointerEventType::BeginDrag, e); }
    void onDrag(const PointerEvent& e) override { fire(PointerEventType::Drag, e); }
    void onEndDrag(const PointerEvent& e) override { fire(PointerEventType::EndDrag, e); }
    bool capturesPointer() const override;

private:
    void fire(PointerEventType type, const PointerEvent& e);

    std::vector<std::pair<PointerEventType, Callback>> entries_;
};

}  // namespace engine::ui
