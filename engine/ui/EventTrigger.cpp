/*
 * Keeps callbacks as pairs of type and function in the order added, and scans them by type to
 * count or call them.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine::ui {

void EventTrigger::add(PointerEventType type, Callback callback) {
    // An empty function would throw when fire() calls it.
    if (callback) entries_.emplace_back(type, std::move(callback));
}

int EventTrigger::count(PointerEventType type) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [type](const auto& e) { return e.first == type; }));
}

bool EventTrigger::capturesPointer() const {
    return count(PointerEventType::BeginDrag) + count(PointerEventType::Drag) + count(PointerEventType::EndDrag) > 0;
}

void EventTrigger::fire(PointerEventType type, const PointerEvent& e) {
    // By index over a snapshot's size: a callback may add entries.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i)
        if (entries_[i].first == type) {
            // Copied, since the callback may change entries_ and destroy the stored function while
            // it runs.
            Callback cb = entries_[i].second;
            cb(e);
        }
}

}  // namespace engine::ui
