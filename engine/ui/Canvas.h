#pragma once
// The root of an interface hierarchy. It lays its subtree out in canvas space, scaled from
// a reference resolution to the render target, and turns it into a DrawList: every active
// graphic in child order (depth first, a later sibling on top of an earlier one), with the
// alpha of the canvas groups above it multiplied in.
//
// Scaling. Expand (the default) scales the reference resolution to fit inside the target
// by the smaller of the two ratios, so everything authored for 1920x1080 stays on screen
// at any aspect ratio; the canvas grows along the other axis (a 2400x1080 phone gives a
// 2400x1080 canvas, a 4:3 tablet at 1440x1080 a 1920x1440 one) and edge-anchored
// widgets follow the screen's edges. MatchWidthOrHeight blends the two ratios
// geometrically (0 width, 1 height, 0.5 both equally) for layouts that prefer to crop.
//
// Canvases draw in ascending sort order (ties: the order they were enabled in) and take
// pointer input in the reverse order; an enabled canvas is registered with its engine, so
// finding them costs nothing per frame. A disabled canvas draws
// nothing and takes no input. A Canvas nested inside another is its own root and is
// skipped by the outer one.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
}

namespace engine::ui {

enum class ScaleMode { Expand, MatchWidthOrHeight };

class Canvas : public ComponentT<Canvas> {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only: 0 width .. 1 height
    int sortOrder = 0;

    void awake() override;  // adds the root RectTransform when missing
    void onEnable() override;
    void onDisable() override;

    // The size of the render target in pixels; kept from the last build. Sizes below one
    // pixel are refused with a log line. Until set, the reference resolution.
    void setTargetSize(int width, int height);
    glm::ivec2 targetSize() const { return target_; }
    // Target pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units (the root rectangle).
    glm::vec2 size() const;
    // The root rectangle: origin at the canvas pivot, bottom-left corner at canvas (0, 0).
    Layout rootLayout() const;

    glm::vec2 screenToCanvas(const glm::vec2& screen) const;
    glm::vec2 canvasToScreen(const glm::vec2& canvasPoint) const;

    // Lays out and tessellates the hierarchy for a target of this size (see DrawList.h).
    const DrawList& build(int targetWidth, int targetHeight);
    const DrawList& drawList() const { return list_; }

    // The enabled canvases on active objects (any scene), in draw order.
    static std::vector<Canvas*> sorted(Engine& engine);
    // Builds every enabled canvas and appends them, in draw order, to one list (cleared
    // first): the renderer's overlay for the frame.
    static void buildAll(Engine& engine, int targetWidth, int targetHeight, DrawList& out);

private:
    glm::ivec2 target_{1920, 1080};
    DrawList list_;
    mutable bool warnedReference_ = false;
};

}  // namespace engine::ui
