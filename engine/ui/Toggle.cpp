/*
 * Holds an on/off state and, through a group, keeps switches exclusive. A toggle changes its own
 * state first and then tells its group, which turns the others off and raises their events before
 * the toggle raises its own. Groups and toggles refer to each other by handles, and a group clears
 * out dead ones whenever a toggle joins or leaves.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine::ui {

void Toggle::awake() {
    Selectable::awake();
    if (ToggleGroup* g = group_.get()) g->add(*this);
    showGraphic();
}

void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = group;
    if (group) {
        group->add(*this);
        // A toggle that joins while on wins over the one already on in that group.
        if (on_) group->turnedOn(*this);
    }
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (on == on_) return;
    ToggleGroup* g = group_.get();
    // The group's last toggle that is on stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff && g->firstOn() == this) return;
    // Stored before the group and the listeners are called, so both read the new state.
    on_ = on;
    showGraphic();
    if (on && g) g->turnedOn(*this);
    if (notify) onValueChanged.raise(on);
}

void Toggle::showGraphic() {
    if (Graphic* gr = graphic.get(); gr && gr->enabled() != on_) gr->setEnabled(on_);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!on_);
}

bool ToggleGroup::anyTogglesOn() const { return firstOn() != nullptr; }

Toggle* ToggleGroup::firstOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
    // `set` refuses to turn off a group's last toggle, so the rule is lifted for the loop and then
    // put back.
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy because listeners may add or remove toggles while it runs.
    for (const auto& t : std::vector<Handle<Toggle>>(toggles_))
        if (t) t->setIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::add(Toggle& t) {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    // `awake` and `setGroup` can both add the same toggle, so a repeat is ignored.
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.emplace_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.get() == &t; });
}

void ToggleGroup::turnedOn(Toggle& t) {
    for (const auto& other : std::vector<Handle<Toggle>>(toggles_))
        if (other && other.get() != &t && other->isOn()) {
            // Written directly because `set` could refuse: the old toggle may stand earlier in the
            // list, where `firstOn` would find it and keep it on. These events are raised even
            // when the new toggle was switched on without notifying.
            other->on_ = false;
            other->showGraphic();
            other->onValueChanged.raise(false);
        }
}

}  // namespace engine::ui
