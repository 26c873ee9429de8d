/*
 * Turns each enabled canvas into a draw list and joins those lists into one per frame. Enabling a
 * canvas adds it to a per-engine registry, from which the active ones are taken and sorted; each
 * is then built by walking its object tree, passing layout and group alpha downwards while a mesh
 * writer fills the canvas's own list. Scale, size, root layout and pointer conversion all derive
 * from the stored target size, so a build updates that before anything else reads it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshWriter.h"
#include "engine/ui/UiAtlas.h"

namespace engine::ui {

namespace {

// The canvases enabled in one engine, in the order they were enabled.
struct CanvasRegistry {
    std::vector<Handle<Canvas>> canvases;
};

// Draws an object's graphics, then its children in child order. A subtree under a group
// with alpha 0 and a graphic whose colour has alpha 0 are skipped; nested canvases draw themselves.
void drawObject(const SceneObject& object, const Layout& layout, float parentAlpha, MeshWriter& writer) {
    // Group alphas multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25.
    const float alpha = parentAlpha * ownGroupState(object).alpha;
    if (alpha <= 0.0f) return;
    std::vector<Graphic*> graphics;
    object.getComponents(graphics);
    for (Graphic* g : graphics) {
        if (!g->enabled()) continue;
        Color c{g->color.r * g->tint.r, g->color.g * g->tint.g, g->color.b * g->tint.b, g->color.a * g->tint.a * alpha};
        // An invisible graphic (a touch zone, a faded label) still takes pointers, but drawing
        // it would only cost blending.
        if (c.a <= 0.0f) continue;
        writer.beginElement(layout, c);
        if (!writer.degenerate()) g->populate(writer);
    }
    for (const Transform* t : object.transform().children()) {
        const SceneObject& child = t->object();
        if (!child.activeInHierarchy() || child.getComponent<Canvas>()) continue;
        // A child without a RectTransform passes its parent's layout on unchanged, so its own
        // children are still placed.
        const RectTransform* rt = child.getComponent<RectTransform>();
        drawObject(child, rt ? rt->layoutIn(layout) : layout, alpha, writer);
    }
}

}  // namespace

void Canvas::awake() {
    if (!getComponent<RectTransform>()) object().addComponent<RectTransform>();
}

void Canvas::onEnable() { engine().service<CanvasRegistry>().canvases.emplace_back(this); }

void Canvas::onDisable() {
    // Handles whose canvas is already gone are dropped in the same pass.
    std::erase_if(engine().service<CanvasRegistry>().canvases,
                  [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

void Canvas::setTargetSize(int width, int height) {
    if (width < 1 || height < 1) {
        log::warning("Canvas '" + name() + "' refused a target of " + std::to_string(width) + "x" +
                     std::to_string(height) + " pixels");
        return;
    }
    target_ = {width, height};
}

float Canvas::scaleFactor() const {
    glm::vec2 ref = referenceResolution;
    if (!(std::isfinite(ref.x) && std::isfinite(ref.y) && ref.x > 0.0f && ref.y > 0.0f)) {
        // The flag is never reset, so a canvas warns once although the scale is computed several
        // times per build.
        if (!warnedReference_)
            log::warning("Canvas '" + name() + "' has an unusable reference resolution; using 1920x1080");
        warnedReference_ = true;
        ref = {1920.0f, 1080.0f};
    }
    const float sx = static_cast<float>(target_.x) / ref.x;
    const float sy = static_cast<float>(target_.y) / ref.y;
    if (scaleMode == ScaleMode::Expand) return std::min(sx, sy);
    const float m = std::isfinite(matchWidthOrHeight) ? math::clamp01(matchWidthOrHeight) : 0.5f;
    // Interpolating logarithms gives sx^(1-m) * sy^m. With 2400x1080 against 1920x1080 the ratios
    // are 1.25 and 1, so m = 0.5 gives about 1.118. The target is never below one pixel, which
    // keeps both logarithms finite.
    return std::exp(math::lerp(std::log(sx), std::log(sy), m));
}

glm::vec2 Canvas::size() const { return glm::vec2(target_) / scaleFactor(); }

Layout Canvas::rootLayout() const {
    const RectTransform* rt = getComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
    const glm::vec2 s = size();
    Layout l;
    // The rectangle is relative to the pivot, and the translation below moves it back. For a
    // centred pivot at 1920x1080 it starts at (-960, -540) and shifts by (960, 540), putting the
    // corner at (0, 0).
    l.rect = Rect{-pivot * s, s};
    l.toCanvas[2] = glm::vec3(pivot * s, 1.0f);
    return l;
}

glm::vec2 Canvas::screenToCanvas(const glm::vec2& screen) const {
    const float s = scaleFactor();
    // Screen y runs down from the top and canvas y up from the bottom, hence the flip before
    // scaling.
    return {screen.x / s, (static_cast<float>(target_.y) - screen.y) / s};
}

glm::vec2 Canvas::canvasToScreen(const glm::vec2& p) const {
    const float s = scaleFactor();
    return {p.x * s, static_cast<float>(target_.y) - p.y * s};
}

const DrawList& Canvas::build(int targetWidth, int targetHeight) {
    // Cleared before the enabled check, so a disabled canvas returns an empty list, not its last
    // frame.
    list_.clear();
    if (!isActiveAndEnabled()) return list_;
    // A refused size leaves the previous target in use, and the build goes on with it.
    if (targetWidth != target_.x || targetHeight != target_.y) setTargetSize(targetWidth, targetHeight);
    UiAtlas& atlas = UiAtlas::of(engine());
    atlas.compactIfFull();
    MeshWriter writer(list_, atlas, scaleFactor(), target_.y);
    drawObject(object(), rootLayout(), 1.0f, writer);
    writer.finish();
    return list_;
}

std::vector<Canvas*> Canvas::sorted(Engine& engine) {
    std::vector<Canvas*> all;
    if (const CanvasRegistry* registry = engine.findService<CanvasRegistry>())
        for (const Handle<Canvas>& h : registry->canvases)
            if (h && h->isActiveAndEnabled()) all.push_back(h.get());
    // Stability keeps canvases of equal order in registry order, which is the order of enabling.
    std::stable_sort(all.begin(), all.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return all;
}

void Canvas::buildAll(Engine& engine, int targetWidth, int targetHeight, DrawList& out) {
    out.clear();
    for (Canvas* canvas : sorted(engine)) {
        const DrawList& list = canvas->build(targetWidth, targetHeight);
        const auto vertexBase = static_cast<uint32_t>(out.vertices.size());
        const auto indexBase = static_cast<uint32_t>(out.indices.size());
        out.vertices.insert(out.vertices.end(), list.vertices.begin(), list.vertices.end());
        // Indices are local to each canvas. After a canvas with 4 vertices and 6 indices, the next
        // one's index 0 becomes 4 and its batch start 0 becomes 6.
        for (uint32_t i : list.indices) out.indices.push_back(i + vertexBase);
        for (const UiBatch& b : list.batches) {
            int texture = -1;
            if (b.texture >= 0) {
                const auto& image = list.textures[static_cast<size_t>(b.texture)];
                auto it = std::find(out.textures.begin(), out.textures.end(), image);
                // For a new texture this is the old list size, exactly the slot the push below
                // fills.
                texture = static_cast<int>(it - out.textures.begin());
                if (it == out.textures.end()) out.textures.push_back(image);
            }
            // Consecutive batches on one texture (the shared atlas) merge across canvases.
            UiBatch merged{texture, b.firstIndex + indexBase, b.indexCount};
            if (!out.batches.empty() && out.batches.back().texture == texture &&
                out.batches.back().firstIndex + out.batches.back().indexCount == merged.firstIndex)
                out.batches.back().indexCount += b.indexCount;
            else
                out.batches.push_back(merged);
        }
    }
}

}  // namespace engine::ui
