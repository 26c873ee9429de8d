#pragma once
// One pointer event as the interface hands it to components: which pointer, where it is
// and where it went down, how far it moved since its previous event, and which press of a
// run of quick clicks this is.
//
// Canvas space: reference pixels of the canvas the receiving element belongs to, origin
// at the bottom-left corner of the screen, y up (so "up" on screen is +y and a positive
// rotation turns anticlockwise). Screen space: pixels of the render target, origin
// top-left, y down, as the window system reports them.
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;          // the mouse is -1, fingers are 0, 1, 2 ...
    glm::vec2 position{0.0f};        // canvas space
    glm::vec2 screenPosition{0.0f};  // screen space
    glm::vec2 delta{0.0f};           // canvas units moved since this pointer's previous event
    glm::vec2 pressPosition{0.0f};   // canvas space, where the current press began
    int button = 0;                  // 0 primary, 1 secondary, 2 middle (fingers are always 0)
    int clickCount = 0;              // 1 for a single click, 2 for a double click, ... (click events only)
    bool dragging = false;           // the pointer moved past the drag threshold during this press
};

}  // namespace engine
