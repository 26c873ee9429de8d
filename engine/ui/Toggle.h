#pragma once
// An on/off switch. A click flips it; its `graphic` (a check mark) is shown only while on
// (at once on a change, and within a frame of assigning it).
// In a ToggleGroup at most one toggle is on, and unless the group allows switching off,
// the one that is on stays on when clicked.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable> {
public:
    Handle<Graphic> graphic;
    WidgetEvent<bool> onValueChanged;

    bool isOn() const { return on_; }
    // Raises onValueChanged when the value changes; refused when a group keeps it on.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void awake() override;
    void lateUpdate() override;
    void onPointerClick(const PointerEvent& e) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();

    bool on_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public ComponentT<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    Toggle* firstOn() const;
    void setAllTogglesOff();
    const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnedOn(Toggle& t);

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
