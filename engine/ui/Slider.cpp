/*
 * Keeps a number inside a range and mirrors it onto the anchors of two optional rectangles.
 * Pointer presses and drags become a 0..1 fraction along a track, then a value in the range, and
 * code can set either directly. Each of these paths, and each change to the range or the rounding,
 * ends in `set`, which cleans the value, stores it, moves the rectangles and then raises the event
 * if asked.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"

namespace engine::ui {

// Picks the x or y axis, divides the point's distance from the rectangle's minimum edge by the
// length, and flips the result for the two directions that start at the maximum edge. With an edge
// at 10 and a length of 200, a point at 60 gives 0.25, or 0.75 for RightToLeft.
float alongDirection(Direction direction, const Rect& rect, const glm::vec2& local) {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    const float length = rect.size[axis];
    // A flat rectangle has no length to divide by, so it reads as the start in all four
    // directions.
    if (std::abs(length) < 1e-6f) return 0.0f;
    const float t = math::clamp01((local[axis] - rect.min[axis]) / length);
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom ? 1.0f - t : t;
}

namespace {

// Sets the anchors of a rectangle along the slider's axis, leaving the other axis alone.
void setAxisAnchors(RectTransform& rt, Direction direction, float lo, float hi) {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Mirrors the span and swaps its ends so that lo stays below hi: 0..0.25 becomes 0.75..1.
    if (reversed) {
        const float l = 1.0f - hi;
        hi = 1.0f - lo;
        lo = l;
    }
    glm::vec2 min = rt.anchorMin();
    glm::vec2 max = rt.anchorMax();
    min[horizontal ? 0 : 1] = lo;
    max[horizontal ? 0 : 1] = hi;
    rt.setAnchors(min, max);
}

// The rectangle a pointer is measured along: the handle's track, else the fill's, else the widget.
RectTransform* trackOf(const Handle<RectTransform>& handle, const Handle<RectTransform>& fill, const Component& self) {
    if (handle && handle->parentRect()) return handle->parentRect();
    if (fill && fill->parentRect()) return fill->parentRect();
    return self.getComponent<RectTransform>();
}

}  // namespace

void Slider::awake() {
    Selectable::awake();
    updateVisuals();
}

void Slider::setRange(float minValue, float maxValue) {
    // Refused before either end is stored, so the old range stays whole.
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        log::warning("Slider '" + name() + "' refused a non-finite range");
        return;
    }
    // The ends may be given in falling order. `sanitize` sorts them before clamping, while the
    // fraction keeps their order, so 0 stands for `minValue` even when that is the larger number.
    min_ = minValue;
    max_ = maxValue;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

float Slider::sanitize(float v) const {
    v = math::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    // Clamping can't repair a NaN, and since NaN differs from itself it would count as a change on
    // each call.
    if (std::isnan(v)) {
        log::warning("Slider '" + name() + "' refused a NaN value");
        return;
    }
    v = sanitize(v);
    // Compared after clamping and rounding, so dragging on past an end raises no further events.
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because a new range moves the fraction. It comes
    // before the event so listeners find the rectangles already in place.
    updateVisuals();
    if (changed && notify) onValueChanged.raise(value_);
}

float Slider::normalizedValue() const {
    // Equal ends would divide zero by zero.
    if (min_ == max_) return 0.0f;
    return math::clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n)) {
        log::warning("Slider '" + name() + "' refused a NaN value");
        return;
    }
    set(math::lerpUnclamped(min_, max_, math::clamp01(n)), true);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) setAxisAnchors(*fill, direction, 0.0f, n);
    // Both anchors sit at the same fraction, so the handle marks a point on the axis where the
    // fill spans a stretch.
    if (RectTransform* handle = handleRect.get()) setAxisAnchors(*handle, direction, n, n);
}

void Slider::followPointer(const PointerEvent& e) {
    if (!isInteractable()) return;
    RectTransform* track = trackOf(handleRect, fillRect, *this);
    if (!track) return;
    // The event's position is in canvas units and must be brought into the track's own space
    // before it is compared with the track's rectangle.
    setNormalizedValue(alongDirection(direction, track->rect(), track->canvasToLocal(e.position)));
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    followPointer(e);
}

void Slider::onDrag(const PointerEvent& e) { followPointer(e); }

}  // namespace engine::ui
