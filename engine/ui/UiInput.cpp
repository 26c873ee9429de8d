/*
 * Turns raw pointer positions into enter, exit, down, drag, up and click calls on interface
 * components. Each entry point updates the pointer's record, ends presses that have gone stale,
 * casts a ray through the canvases and then compares the result with the current hover and press.
 * Handlers may destroy objects or call back in here, so state is changed before events are sent,
 * targets are held by handles and pointer records by shared pointers. The mouse keeps its record
 * between presses, while a finger's is dropped when it lifts or is cancelled.
 */
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

namespace {

bool contains(const Layout& layout, const glm::vec2& canvasPoint) {
    // A layout scaled to nothing has no inverse and no area to hit.
    if (std::abs(glm::determinant(layout.toCanvas)) < 1e-12f) return false;
    return layout.rect.contains(glm::vec2(glm::inverse(layout.toCanvas) * glm::vec3(canvasPoint, 1.0f)));
}

// The last raycast target in draw order that contains the point: the topmost one.
void hitTest(SceneObject& object, const Layout& layout, const glm::vec2& p, SceneObject*& best) {
    // Returns before the children are visited, so the whole branch lets pointers through.
    if (!ownGroupState(object).blocksRaycasts) return;
    std::vector<Graphic*> graphics;
    object.getComponents(graphics);
    for (const Graphic* g : graphics)
        if (g->enabled() && g->raycastTarget && contains(layout, p)) {
            // Overwrites an earlier hit, since children and later siblings are drawn on top. One
            // matching graphic is enough for this object.
            best = &object;
            break;
        }
    for (Transform* t : object.transform().children()) {
        SceneObject& child = t->object();
        // A nested canvas is skipped here because `raycast` goes through the canvases one by one.
        if (!child.activeInHierarchy() || child.getComponent<Canvas>()) continue;
        // A child without a rectangle passes its parent's layout on to its own children.
        const RectTransform* rt = child.getComponent<RectTransform>();
        hitTest(child, rt ? rt->layoutIn(layout) : layout, p, best);
    }
}

bool hasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

bool captures(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && h->capturesPointer()) return true;
    return false;
}

// Calls fn on every enabled component of the objects from the hit up to its element.
// Handles guard against handlers that destroy or deactivate things on the way.
template <class Fn>
void dispatch(const PointerHit& target, Fn&& fn) {
    SceneObject* hit = target.hit.get();
    SceneObject* element = target.element.get();
    if (!hit || !element) return;
    // The path is collected before any handler runs, so a handler that moves an object to another
    // parent doesn't change who is told.
    std::vector<Handle<SceneObject>> chain;
    for (SceneObject* o = hit; o; o = o->parent()) {
        chain.emplace_back(o);
        if (o == element) break;
    }
    // If the hit has left the element's branch since the press, only the element itself is told.
    if (chain.back().get() != element) chain.assign(1, Handle<SceneObject>(element));
    for (const Handle<SceneObject>& o : chain) {
        if (!o) continue;
        // A copy, because a handler may add or remove components. Each one is checked again just
        // before its call, so one that an earlier handler disabled is skipped.
        std::vector<Handle<Component>> components;
        for (const auto& c : o->components()) components.emplace_back(c.get());
        for (const Handle<Component>& c : components)
            if (c && c->isActiveAndEnabled()) fn(*c);
    }
}

void send(const PointerHit& t, const PointerEvent& e, void (Component::*hook)(const PointerEvent&)) {
    dispatch(t, [&](Component& c) { (c.*hook)(e); });
}

void sendDrag(const PointerHit& t, const PointerEvent& e, void (PointerHandler::*hook)(const PointerEvent&)) {
    // The begin and end hooks belong to `PointerHandler`, not to `Component`, so other components
    // on the path are passed over.
    dispatch(t, [&](Component& c) {
        if (auto* h = dynamic_cast<PointerHandler*>(&c)) (h->*hook)(e);
    });
}

bool sameElement(const PointerHit& a, const PointerHit& b) { return a.element.get() == b.element.get(); }

}  // namespace

UiInput& UiInput::of(Engine& engine) {
    if (UiInput* input = engine.findService<UiInput>()) return *input;
    return engine.setService(std::make_unique<UiInput>(engine));
}

PointerHit UiInput::raycast(const glm::vec2& screen) const {
    const std::vector<Canvas*> canvases = Canvas::sorted(engine_);
    // Goes from the last canvas in the sorted order to the first and stops at the first hit, so
    // what lies beneath is never reached.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        SceneObject* best = nullptr;
        hitTest(canvas->object(), canvas->rootLayout(), canvas->screenToCanvas(screen), best);
        if (!best) continue;
        PointerHit h;
        h.hit = best;
        h.canvas = canvas;
        // Recorded rather than filtered out: a target that takes no input still blocks whatever is
        // behind it.
        h.interactable = groupStateOf(*best).interactable;
        // The nearest ancestor with an active handler, searched no further than the canvas,
        // receives the events. Without one, the hit object stands as its own element.
        SceneObject* element = best;
        for (SceneObject* o = best; o; o = o->parent()) {
            if (hasHandler(*o)) {
                element = o;
                break;
            }
            if (o == &canvas->object()) break;
        }
        h.element = element;
        return h;
    }
    return {};
}

std::shared_ptr<UiInput::Pointer> UiInput::find(int id) const {
    for (const auto& p : pointers_)
        if (p->id == id) return p;
    return nullptr;
}

std::shared_ptr<UiInput::Pointer> UiInput::obtain(int id, const glm::vec2& screen) {
    if (auto p = find(id)) return p;
    auto p = std::make_shared<Pointer>();
    p->id = id;
    p->screen = screen;
    pointers_.push_back(p);
    return p;
}

void UiInput::forget(int id) {
    std::erase_if(pointers_, [id](const auto& p) { return p->id == id; });
}

PointerEvent UiInput::eventFor(const Pointer& p, const PointerHit& target, const glm::vec2& screenDelta) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.screenPosition = p.screen;
    e.button = p.button;
    e.dragging = p.dragging;
    // Without a canvas there is no scale to convert by, so the canvas-space fields keep their
    // defaults.
    if (const Canvas* c = target.canvas.get()) {
        const float s = c->scaleFactor();
        e.position = c->screenToCanvas(p.screen);
        e.pressPosition = c->screenToCanvas(p.pressScreen);
        // Screen y runs opposite to canvas y, so it is negated. At a scale of 2, a screen move of
        // (10, 4) becomes (5, -2).
        e.delta = glm::vec2(screenDelta.x, -screenDelta.y) / s;
    }
    return e;
}

void UiInput::setHover(Pointer& p, const PointerHit& now) {
    // A target that takes no input counts as nothing for hovering.
    const PointerHit next = now && now.interactable ? now : PointerHit{};
    if (sameElement(p.hover, next)) {
        // The same element may have been reached through another child, so the hit is renewed
        // without any event.
        p.hover = next;
        return;
    }
    const PointerHit old = p.hover;
    // Stored before the events, so a handler that calls back in sees the new hover and doesn't
    // trigger the same exit twice.
    p.hover = next;
    if (old) send(old, eventFor(p, old, {}), &Component::onPointerExit);
    if (next) send(next, eventFor(p, next, {}), &Component::onPointerEnter);
}

void UiInput::press(Pointer& p, const PointerHit& target, bool slid) {
    // Set before the event is sent, so `pressed` already names the element inside its own down
    // handler.
    p.press = target;
    p.slidOn = slid;
    p.dragging = false;
    p.pressScreen = p.screen;
    send(target, eventFor(p, target, {}), &Component::onPointerDown);
}

void UiInput::release(Pointer& p, bool allowClick, const PointerHit& over) {
    // The press is copied and cleared first. A handler that cancels the pointer from here then
    // finds no press, and the element isn't told of the release twice.
    const PointerHit target = p.press;
    const bool dragged = p.dragging;
    const bool slid = p.slidOn;
    p.press = {};
    p.dragging = false;
    p.slidOn = false;
    if (!target) return;
    PointerEvent e = eventFor(p, target, {});
    e.dragging = dragged;
    // The end of a drag is sent before the up event, and the event still says it was dragging
    // although the record has been cleared.
    if (dragged) sendDrag(target, e, &PointerHandler::onEndDrag);
    send(target, e, &Component::onPointerUp);
    // A click needs a press that began on this element and a lift over it. Having dragged in
    // between doesn't rule it out.
    if (!allowClick || slid || !sameElement(over, target)) return;
    const double now = engine_.time().realtimeSinceStartup();
    // Each click is timed from the one before it, so three quick clicks count 1, 2, 3. The count
    // is shared by all pointers and starts again on another element.
    if (lastClick_.get() == target.element.get() && now - lastClickTime_ <= doubleClickSeconds)
        ++clickCount_;
    else
        clickCount_ = 1;
    lastClick_ = target.element;
    lastClickTime_ = now;
    e.clickCount = clickCount_;
    send(target, e, &Component::onPointerClick);
}

void UiInput::drag(Pointer& p, const glm::vec2& screenDelta) {
    const PointerHit target = p.press;
    const Canvas* canvas = target.canvas.get();
    if (!target || !canvas) return;
    if (!p.dragging) {
        // Measured from the press point in canvas units, so 12 pixels at a scale of 2 count as 6.
        // Movement before the threshold isn't sent as deltas; handlers that need the whole
        // distance can compare `position` with `pressPosition`.
        if (glm::length(p.screen - p.pressScreen) / canvas->scaleFactor() < dragThreshold) return;
        p.dragging = true;
        sendDrag(target, eventFor(p, target, screenDelta), &PointerHandler::onBeginDrag);
    }
    // The move that crosses the threshold sends both the begin event and the first drag.
    send(target, eventFor(p, target, screenDelta), &Component::onDrag);
}

bool UiInput::stillTakesInput(const PointerHit& h) const {
    const SceneObject* element = h.element.get();
    const Canvas* canvas = h.canvas.get();
    return element && canvas && element->activeInHierarchy() && canvas->isActiveAndEnabled() &&
           groupStateOf(*element).interactable;
}

// A press whose element went away or stopped taking input ends without a click.
void UiInput::dropStalePress(Pointer& p) {
    // Run before each new raycast is acted on, so a hidden, destroyed or disabled element gets no
    // drag or click from an old press.
    if (p.press && !stillTakesInput(p.press)) release(p, false, {});
    if (p.hover && !stillTakesInput(p.hover)) setHover(p, {});
}

void UiInput::pointerDown(int pointerId, const glm::vec2& screen, int button) {
    if (pointerId == PointerEvent::kMouse && button != 0) return;
    // This shared pointer keeps the record alive if a handler cancels the pointer and so removes
    // it from the list.
    const auto held = obtain(pointerId, screen);
    Pointer& p = *held;
    if (p.down) release(p, false, {});  // a second down without an up ends the first press
    p.screen = screen;
    p.down = true;
    p.button = button;
    dropStalePress(p);
    const PointerHit h = raycast(screen);
    // Hover comes first, so an element is entered before it is pressed, for fingers as well.
    setHover(p, h);
    // With nothing to press the pointer still counts as down, and can take up a press by sliding
    // onto an element later.
    if (h && h.interactable) press(p, h, false);
}

void UiInput::pointerMove(int pointerId, const glm::vec2& screen) {
    if (pointerId != PointerEvent::kMouse && !find(pointerId)) return;  // a finger that never touched
    const auto held = obtain(pointerId, screen);
    Pointer& p = *held;
    // Must be taken before the stored position is overwritten.
    const glm::vec2 delta = screen - p.screen;
    p.screen = screen;
    dropStalePress(p);
    const PointerHit h = raycast(screen);
    if (!p.down) {
        setHover(p, h);
        return;
    }
    // A component that captures the pointer, as `Slider` does, keeps its drag when the pointer
    // leaves it. The element can be dereferenced because `dropStalePress` has just ended any press
    // whose element is gone.
    if (p.press && (sameElement(h, p.press) || captures(*p.press.element))) {
        setHover(p, h);
        drag(p, delta);
        return;
    }
    // Sliding off one element (or off nothing) onto another moves the press.
    release(p, false, h);
    // The old element has had its up event by now; its exit, the next one's enter and then its
    // down follow. The new press is marked as slid, so lifting there makes no click.
    setHover(p, h);
    if (h && h.interactable) press(p, h, true);
}

void UiInput::pointerUp(int pointerId, const glm::vec2& screen, int button) {
    if (pointerId == PointerEvent::kMouse && button != 0) return;
    const auto held = find(pointerId);
    if (!held || !held->down) return;
    Pointer& p = *held;
    p.screen = screen;
    dropStalePress(p);
    // Looked up before the up event goes out, so the click is judged by what lay under the pointer
    // at the lift and not by what a handler changed.
    const PointerHit h = raycast(screen);
    release(p, true, h);
    p.down = false;
    // The mouse goes on hovering after the button is up, while a lifted finger is no longer
    // anywhere.
    if (pointerId == PointerEvent::kMouse) {
        setHover(p, h);
        return;
    }
    setHover(p, {});
    forget(pointerId);
}

void UiInput::pointerCancel(int pointerId) {
    const auto held = find(pointerId);
    if (!held) return;
    // The element still gets its end-drag and up events, but no click.
    release(*held, false, {});
    held->down = false;
    setHover(*held, {});
    if (pointerId != PointerEvent::kMouse) forget(pointerId);
}

void UiInput::cancelAll() {
    // The ids are copied because cancelling a finger removes its record from the list being
    // walked.
    std::vector<int> ids;
    for (const auto& p : pointers_) ids.push_back(p->id);
    for (int id : ids) pointerCancel(id);
}

void UiInput::refresh() {
    // Copies the shared pointers, so handlers may add or forget pointers during the walk.
    const std::vector<std::shared_ptr<Pointer>> all = pointers_;
    for (const auto& p : all) {
        dropStalePress(*p);
        // Hover follows what is under a resting pointer (a panel that slid in beneath it).
        setHover(*p, raycast(p->screen));
    }
}

SceneObject* UiInput::pressed(int pointerId) const {
    const auto p = find(pointerId);
    return p ? p->press.element.get() : nullptr;
}

bool UiInput::isOverInterface(int pointerId) const {
    const auto p = find(pointerId);
    // A held press counts even after the pointer has left the interface, so a captured drag isn't
    // also taken for input outside it.
    return p && (p->press || raycast(p->screen));
}

}  // namespace engine::ui
