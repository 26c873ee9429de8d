#pragma once
// The base of everything the canvas draws (images and texts). A graphic fills its
// object's rectangle; its colour multiplies with the tint a selectable gives it and with
// the alpha of the canvas groups above it. Only graphics are hit by pointers: an enabled
// graphic with raycastTarget set catches the pointers over its rectangle.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine::ui {

class MeshWriter;
class RectTransform;

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    // Set by selectables (buttons, toggles, sliders) to show their state; multiplies `color`.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};

    RectTransform* rectTransform() const;

    // Adds this graphic's triangles; the writer holds the element's layout and colour.
    virtual void populate(MeshWriter& writer) = 0;
};

}  // namespace engine::ui
