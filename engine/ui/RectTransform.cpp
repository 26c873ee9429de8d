/*
 * Works out where an interface element lies by walking up its parents to the canvas and composing
 * one affine map per RectTransform on the way back down. Setters only store accepted values;
 * nothing is cached, so each layout query repeats the walk. Point queries run the resulting map
 * backwards, from canvas space to the element's own space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

bool finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Translation, then rotation (degrees, anticlockwise), then scale, as one 2D affine map.
glm::mat3 placement(const glm::vec2& at, float degrees, const glm::vec2& scale) {
    const float r = degrees * math::kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    glm::mat3 m(1.0f);
    // The columns are the images of the local axes. With 90 degrees and scale (2, 1), local (1, 0)
    // goes to (0, 2) before the translation is added.
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = glm::vec3(at, 1.0f);
    return m;
}

// The layout an object's children are placed in, walking up through objects without a
// RectTransform.
Layout parentLayoutOf(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    return parent ? layoutOf(*parent) : Layout{};
}

}  // namespace

Layout layoutOf(const SceneObject& object) {
    // The canvas is tested first and ends the recursion, so a RectTransform on the canvas object
    // itself has no influence on this result.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvas->rootLayout();
    if (const RectTransform* rt = object.getComponent<RectTransform>()) return rt->layoutIn(parentLayoutOf(object));
    return parentLayoutOf(object);
}

bool RectTransform::accept(bool ok, const char* what) {
    // The flag is shared by all setters: after a refused anchor, a refused pivot is still rejected
    // but no longer logged.
    if (!ok && !warned_) {
        warned_ = true;
        log::warning(std::string("Refused a non-finite ") + what + " for the interface element '" + name() + "'");
    }
    return ok;
}

void RectTransform::setAnchorMin(const glm::vec2& v) {
    if (accept(finite(v), "anchor")) anchorMin_ = v;
}
void RectTransform::setAnchorMax(const glm::vec2& v) {
    if (accept(finite(v), "anchor")) anchorMax_ = v;
}
void RectTransform::setAnchors(const glm::vec2& min, const glm::vec2& max) {
    // Both points are checked before either is stored, so a bad one cannot leave the pair half
    // updated.
    if (!accept(finite(min) && finite(max), "anchor")) return;
    anchorMin_ = min;
    anchorMax_ = max;
}
void RectTransform::setPivot(const glm::vec2& v) {
    if (accept(finite(v), "pivot")) pivot_ = v;
}
void RectTransform::setAnchoredPosition(const glm::vec2& v) {
    if (accept(finite(v), "position")) anchoredPosition_ = v;
}
void RectTransform::setSizeDelta(const glm::vec2& v) {
    if (accept(finite(v), "size")) sizeDelta_ = v;
}
void RectTransform::setLocalRotation(float degrees) {
    if (accept(std::isfinite(degrees), "rotation")) rotation_ = degrees;
}
void RectTransform::setLocalScale(const glm::vec2& s) {
    if (accept(finite(s), "scale")) scale_ = s;
}

void RectTransform::place(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size) {
    if (!accept(finite(anchor) && finite(position) && finite(size), "placement")) return;
    // Equal anchors span nothing, so layoutIn() yields exactly sizeDelta as the size.
    anchorMin_ = anchorMax_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::stretch(float inset) {
    if (!accept(std::isfinite(inset), "inset")) return;
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    sizeDelta_ = glm::vec2(-2.0f * inset);
}

// Example: in a parent rectangle from (0, 0) of size 800 by 600, centred anchors and pivot,
// sizeDelta (100, 100) and anchoredPosition (10, 0) put the pivot at (410, 300) and give a local
// rectangle starting at (-50, -50).
Layout RectTransform::layoutIn(const Layout& parent) const {
    const Rect& pr = parent.rect;
    const glm::vec2 aMin = pr.min + anchorMin_ * pr.size;
    const glm::vec2 aMax = pr.min + anchorMax_ * pr.size;
    const glm::vec2 size = aMax - aMin + sizeDelta_;
    // With separated anchors the pivot fraction also picks the reference point between them.
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    Layout out;
    out.rect = Rect{-pivot_ * size, size};
    // The order matters: a local point is first placed in the parent's space, then carried to the
    // canvas by the parent's map.
    out.toCanvas = parent.toCanvas * placement(pivotAt, rotation_, scale_);
    return out;
}

Layout RectTransform::layout() const { return layoutOf(object()); }

// The local origin is the pivot, so mapping zero gives the pivot's place.
glm::vec2 RectTransform::position() const { return layout().toCanvasPoint(glm::vec2(0.0f)); }

float RectTransform::rotation() const {
    float sum = 0.0f;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        // Stops before adding the canvas object's own rotation, as layoutOf() ignores it too.
        if (o->getComponent<Canvas>()) break;
        if (const RectTransform* rt = o->getComponent<RectTransform>()) sum += rt->rotation_;
    }
    return sum;
}

void RectTransform::setRotation(float degrees) {
    if (!accept(std::isfinite(degrees), "rotation")) return;
    // The bracket is what the ancestors contribute. Below a parent turned by 30 degrees, asking
    // for 90 stores 60, whatever the old local rotation was.
    rotation_ = degrees - (rotation() - rotation_);
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
    const Layout l = layout();
    const Rect& r = l.rect;
    return {l.toCanvasPoint(r.min), l.toCanvasPoint({r.min.x, r.max().y}), l.toCanvasPoint(r.max()),
            l.toCanvasPoint({r.max().x, r.min.y})};
}

glm::vec2 RectTransform::canvasToLocal(const glm::vec2& canvasPoint) const {
    const glm::mat3 m = layout().toCanvas;
    // A zero scale here or on an ancestor makes the map impossible to invert; the pivot's local
    // point is returned instead.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(0.0f);
    return glm::vec2(glm::inverse(m) * glm::vec3(canvasPoint, 1.0f));
}

bool RectTransform::containsCanvasPoint(const glm::vec2& canvasPoint) const {
    const Layout l = layout();
    // An element flattened to a line or point contains nothing.
    if (std::abs(glm::determinant(l.toCanvas)) < 1e-12f) return false;
    // Testing in local space lets a rotated element use the plain rectangle check.
    return l.rect.contains(glm::vec2(glm::inverse(l.toCanvas) * glm::vec3(canvasPoint, 1.0f)));
}

RectTransform* RectTransform::parentRect() const {
    if (object().getComponent<Canvas>()) return nullptr;
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        // Checked before the canvas, so a direct child of a canvas object gets that object's
        // RectTransform if it has one.
        if (RectTransform* rt = o->getComponent<RectTransform>()) return rt;
        if (o->getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine::ui
