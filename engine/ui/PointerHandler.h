#pragma once
// Marks a component as the receiver of the pointer events of its object's subtree.
//
// The interface delivers pointer events to the "element" under the pointer: the nearest
// object, from the topmost raycast target upwards, that carries an enabled PointerHandler
// (buttons, toggles, sliders, scroll bars and event triggers are ones); when there is none,
// the raycast target itself. Every enabled component on the objects from the raycast
// target up to the element gets the Component pointer hooks, so a component sitting on the
// raycast target's own object always hears them; one that takes events for its children
// derives from PointerHandler as well.
//
// Beginning and end of a drag are not Component hooks; they reach PointerHandlers only.
namespace engine {
struct PointerEvent;
}

namespace engine::ui {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

    // A capturing element keeps its press while the pointer moves off it, and receives the
    // whole drag (sliders, scroll bars, a steering wheel). A finger that slides off a
    // non-capturing element releases it and presses what it slides onto.
    virtual bool capturesPointer() const { return false; }
};

}  // namespace engine::ui
