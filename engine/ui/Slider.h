#pragma once
// A value between minValue and maxValue, shown by a fill rectangle stretched from the start
// to the value and a handle placed at the value (both optional, each positioned through its
// anchors inside its parent). Pressing and dragging set the value from the pointer's place
// along the handle's parent rectangle (else the fill's parent, else the slider's own).
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The place of a point along a rectangle in a direction, 0 at the start .. 1 at the end.
float alongDirection(Direction direction, const Rect& rect, const glm::vec2& local);

class Slider : public ComponentT<Slider, Selectable> {
public:
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    WidgetEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Any finite pair; equal ends hold the value at that end.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); NaN is refused with a log line.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void awake() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool capturesPointer() const override { return true; }

private:
    void set(float v, bool notify);
    float sanitize(float v) const;
    void updateVisuals();
    void followPointer(const PointerEvent& e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine::ui
