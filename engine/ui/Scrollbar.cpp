/*
 * Keeps a value and a handle size, and shows them by moving the handle's anchors along its track.
 * Pointer presses and drags are converted to a value and go through the same set() as code does,
 * which snaps, redraws and then notifies.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

void Scrollbar::awake() {
    Selectable::awake();
    // Direction and handleRect are plain fields, so changing them later shows only at the next
    // value, size or step update.
    updateVisuals();
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

float Scrollbar::snap(float v) const {
    v = math::clamp01(v);
    if (steps_ < 2) return v;
    // Three steps leave two intervals: 0.6 becomes round(1.2) / 2 = 0.5.
    const auto stops = static_cast<float>(steps_ - 1);
    return std::round(v * stops) / stops;
}

void Scrollbar::set(float v, bool notify) {
    if (std::isnan(v)) {
        log::warning("Scroll bar '" + name() + "' refused a NaN value");
        return;
    }
    v = snap(v);
    // Compared after snapping, so dragging within one stop raises no event. Listeners run last and
    // see the new value and handle.
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.raise(value_);
}

void Scrollbar::setSize(float s) {
    if (std::isnan(s)) {
        log::warning("Scroll bar '" + name() + "' refused a NaN size");
        return;
    }
    size_ = math::clamp01(s);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int steps) {
    steps_ = steps >= 2 ? steps : 0;
    set(value_, true);
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Value 0.25 with size 0.2 spans 0.2 to 0.4; reversed, 0.6 to 0.8.
    float lo = value_ * (1.0f - size_);
    float hi = lo + size_;
    if (reversed) {
        const float l = 1.0f - hi;
        hi = 1.0f - lo;
        lo = l;
    }
    // The anchors across the track are kept as they are.
    glm::vec2 min = handle->anchorMin();
    glm::vec2 max = handle->anchorMax();
    min[horizontal ? 0 : 1] = lo;
    max[horizontal ? 0 : 1] = hi;
    handle->setAnchors(min, max);
}

void Scrollbar::followPointer(const PointerEvent& e) {
    if (!isInteractable()) return;
    RectTransform* track =
        handleRect && handleRect->parentRect() ? handleRect->parentRect() : getComponent<RectTransform>();
    if (!track) return;
    // Inverts updateVisuals() for the handle's centre: size 0.2 and t 0.7 give 0.6 / 0.8 = 0.75. A
    // full-size handle has no travel, so its value is 0.
    const float t = alongDirection(direction, track->rect(), track->canvasToLocal(e.position));
    set(size_ < 1.0f ? (t - size_ * 0.5f) / (1.0f - size_) : 0.0f, true);
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    followPointer(e);
}

void Scrollbar::onDrag(const PointerEvent& e) { followPointer(e); }

}  // namespace engine::ui
