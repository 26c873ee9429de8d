#pragma once
// The layout of an interface element: a rectangle placed relative to its parent's rectangle.
//
// The anchors are two points in the parent rectangle, as fractions of its size (0,0 its
// bottom-left, 1,1 its top-right). Equal anchors pin the element to one point and
// sizeDelta is its size; separated anchors stretch it with the parent and sizeDelta is
// added to the stretched size. The pivot (fractions of the element's own size) is the point
// anchoredPosition places, relative to the anchor point, and the point it rotates and
// scales about. Rotation is in degrees about the screen normal, anticlockwise positive.
//
// Everything is in canvas space (see PointerEvent.h): reference pixels, y up. The
// object's Transform keeps its 3D placement and plays no part here; only its parent and
// child order matter. An object inside a canvas without a RectTransform takes its parent's
// rectangle. Layout is computed on demand from the current values, so queries never see
// stale results.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// An element's rectangle in its own space (origin at the pivot) and the affine map from
// that space to canvas space.
struct Layout {
    Rect rect;
    glm::mat3 toCanvas{1.0f};

    glm::vec2 toCanvasPoint(const glm::vec2& local) const { return glm::vec2(toCanvas * glm::vec3(local, 1.0f)); }
};

class RectTransform : public ComponentT<RectTransform> {
public:
    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    float localRotation() const { return rotation_; }
    const glm::vec2& localScale() const { return scale_; }

    // Setters refuse non-finite values with one log line per element and keep the old value.
    void setAnchorMin(const glm::vec2& v);
    void setAnchorMax(const glm::vec2& v);
    void setAnchors(const glm::vec2& min, const glm::vec2& max);
    void setPivot(const glm::vec2& v);
    void setAnchoredPosition(const glm::vec2& v);
    void setSizeDelta(const glm::vec2& v);
    void setLocalRotation(float degrees);
    void setLocalScale(const glm::vec2& s);
    // Pins to one anchor point with the given size: the common case for a fixed widget.
    void place(const glm::vec2& anchor, const glm::vec2& anchoredPosition, const glm::vec2& size);
    // Fills the parent rectangle, inset by `inset` on every side.
    void stretch(float inset = 0.0f);

    // This element's layout inside a parent of the given layout.
    Layout layoutIn(const Layout& parent) const;
    // The current layout, computed from the canvas down.
    Layout layout() const;
    Rect rect() const { return layout().rect; }
    glm::vec2 size() const { return rect().size; }
    // The pivot in canvas space.
    glm::vec2 position() const;
    // Anticlockwise turn in canvas space: the sum of the local rotations up to the canvas.
    float rotation() const;
    void setRotation(float degrees);
    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> worldCorners() const;
    glm::vec2 canvasToLocal(const glm::vec2& canvasPoint) const;
    bool containsCanvasPoint(const glm::vec2& canvasPoint) const;

    // The nearest ancestor's RectTransform (null at the top of a canvas).
    RectTransform* parentRect() const;
    // The canvas this element is laid out in (its own when it sits on a canvas object).
    Canvas* canvas() const;

private:
    bool accept(bool finite, const char* what);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    float rotation_ = 0.0f;
    glm::vec2 scale_{1.0f};
    bool warned_ = false;
};

// The layout of any object inside a canvas: its RectTransform's, or its parent's when it
// has none. An object outside every canvas gets an empty rectangle at the origin.
Layout layoutOf(const SceneObject& object);

}  // namespace engine::ui
