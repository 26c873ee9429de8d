#pragma once
// A handle of `size` (a share of the track, 0..1) sliding along a track; value 0..1 is
// the handle's place. With numberOfSteps >= 2 the value snaps to that many evenly spaced
// stops (a gear lever with three positions has 3). Pressing and dragging put the handle's
// centre under the pointer.
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

class Scrollbar : public ComponentT<Scrollbar, Selectable> {
public:
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> handleRect;
    WidgetEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);  // clamped to 0..1 and snapped to the steps; NaN refused
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);  // clamped to 0..1
    int numberOfSteps() const { return steps_; }
    void setNumberOfSteps(int steps);  // 0 (continuous) or >= 2

    void awake() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool capturesPointer() const override { return true; }

private:
    void set(float v, bool notify);
    float snap(float v) const;
    void updateVisuals();
    void followPointer(const PointerEvent& e);

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
};

}  // namespace engine::ui
