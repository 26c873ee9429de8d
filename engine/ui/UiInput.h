#pragma once
// Routes pointer input (the mouse and every finger) to the interface, one engine service.
//
// The input backend reports, in screen pixels of the render target (top-left origin, y
// down; scale window coordinates to drawable pixels first):
//   pointerDown(id, position, button)  a finger touched or a mouse button went down
//   pointerMove(id, position)          a finger or the mouse moved (with or without a press)
//   pointerUp(id, position, button)    the finger lifted or the button came up
//   pointerCancel(id)                  the finger was lost (focus change): released, no click
//   refresh()                          once per frame, after the frame's events
// Ids: the mouse is PointerEvent::kMouse (-1), fingers 0, 1, 2 ... Only the mouse's primary
// button presses (other buttons are ignored); fingers always press.
//
// Routing. A pointer hits the topmost raycast target under it: canvases from the highest
// sort order down, within a canvas in reverse draw order, skipping disabled canvases and
// subtrees of groups that do not block raycasts. The hit belongs to an element (see
// PointerHandler.h). An element under a group that is not interactable gets nothing, but
// still hides what lies behind it.
//
// Presses. Each pointer has its own press, so two fingers hold two buttons at once (and a
// button held by two fingers stays pressed until both lift). A press sends down to its
// element; releasing sends up, then click when the pointer is still over the element it
// went down on. Moving farther than dragThreshold from the press begins a drag: begin-drag,
// then drag with every move, end-drag on release. A finger sliding off a non-capturing
// element moves its press: the old element gets up and exit, the new one enter and down
// (a slid-on press does not click when released); a capturing element keeps the press
// and the drag wherever the pointer goes. A press ends without a click (up, exit) when its
// element goes inactive or stops taking input.
//
// Enter/exit follow the element under each pointer: hover for the mouse, touch for fingers.
// Double clicks: clickCount counts clicks on one element less than 0.3 s (real time) apart.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;

// What a pointer is over: the raycast target hit, its element and the canvas.
struct PointerHit {
    Handle<SceneObject> hit;
    Handle<SceneObject> element;
    Handle<Canvas> canvas;
    bool interactable = false;  // the element takes events (no group forbids it)

    explicit operator bool() const { return static_cast<bool>(element); }
};

class UiInput {
public:
    explicit UiInput(Engine& engine) : engine_(engine) {}
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    // The engine's router, made on first use.
    static UiInput& of(Engine& engine);

    float dragThreshold = 8.0f;  // canvas units
    double doubleClickSeconds = 0.3;

    void pointerDown(int pointerId, const glm::vec2& screen, int button = 0);
    void pointerMove(int pointerId, const glm::vec2& screen);
    void pointerUp(int pointerId, const glm::vec2& screen, int button = 0);
    void pointerCancel(int pointerId);
    void cancelAll();
    void refresh();

    // The topmost element under a screen point.
    PointerHit raycast(const glm::vec2& screen) const;
    // The element a pointer holds, or null.
    SceneObject* pressed(int pointerId) const;
    // Whether any pointer is over or holding an interface element (so the game can ignore
    // that pointer for camera drags and the like).
    bool isOverInterface(int pointerId) const;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        glm::vec2 screen{0.0f};
        glm::vec2 pressScreen{0.0f};
        PointerHit hover;  // the element that was sent enter
        PointerHit press;  // the element that was sent down
        bool slidOn = false;
        bool dragging = false;
        int button = 0;
    };

    // Shared so a handler that cancels pointers while one is being handled leaves it valid.
    std::shared_ptr<Pointer> find(int id) const;
    std::shared_ptr<Pointer> obtain(int id, const glm::vec2& screen);
    void forget(int id);
    PointerEvent eventFor(const Pointer& p, const PointerHit& target, const glm::vec2& screenDelta) const;
    void setHover(Pointer& p, const PointerHit& now);
    void press(Pointer& p, const PointerHit& target, bool slid);
    void release(Pointer& p, bool allowClick, const PointerHit& over);
    void drag(Pointer& p, const glm::vec2& screenDelta);
    void dropStalePress(Pointer& p);
    bool stillTakesInput(const PointerHit& h) const;

    Engine& engine_;
    std::vector<std::shared_ptr<Pointer>> pointers_;
    Handle<SceneObject> lastClick_;
    double lastClickTime_ = -1.0;
    int clickCount_ = 0;
};

}  // namespace engine::ui
