#pragma once
// Writes the triangles of one canvas build into its DrawList. For each element it holds
// the map from the element's own space to target pixels and the element's colour; graphics
// add vertices in target pixels with a coverage (1 inside, 0 at the outer edge of the
// one-pixel anti-aliasing fringe) that scales the colour's alpha.
//
// Untextured shapes are plain colour (batch texture -1), drawn without sampling anything:
// on a software rasteriser the texture lookup cost more than the blending over a HUD's
// panels. Text and shapes then take turns in batches (a dozen draws for a race HUD). Atlas
// coordinates are written in atlas pixels and turned into 0..1 by finish(), after every
// glyph of the build is in the atlas (it may grow meanwhile).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class UiAtlas;

class MeshWriter {
public:
    MeshWriter(DrawList& list, UiAtlas& atlas, float canvasScale, int targetHeight);

    // Starts an element: its layout in canvas space and its final colour.
    void beginElement(const Layout& layout, const Color& color);
    const Rect& rect() const { return rect_; }
    const glm::vec4& color() const { return color_; }
    // The element is too thin to see (zero scale): graphics draw nothing.
    bool degenerate() const { return degenerate_; }
    // No rotation, no mirroring, no scale beyond the canvas's own: text snaps to pixels.
    bool pixelAligned() const { return pixelAligned_; }
    // No rotation or shear: rectangles stay on the pixel axes.
    bool axisAligned() const { return axisAligned_; }
    // Target pixels per local unit (the geometric mean of both axes).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    float canvasScale() const { return canvasScale_; }

    glm::vec2 toTarget(const glm::vec2& local) const { return glm::vec2(toTarget_ * glm::vec3(local, 1.0f)); }
    glm::vec2 toLocal(const glm::vec2& target) const { return glm::vec2(toLocal_ * glm::vec3(target, 1.0f)); }

    // What the following vertices sample: nothing (plain colour, the default), the atlas
    // (text), or a picture, whose coordinates then follow the element's rectangle (null:
    // plain colour).
    void usePlainColour();
    void useAtlas();
    void useTexture(const std::shared_ptr<const UiImage>& image);
    bool textured() const { return textured_; }
    // The texture coordinate of a local point under the current picture (0..1, v down).
    glm::vec2 pictureUv(const glm::vec2& local) const;

    uint32_t vertex(const glm::vec2& target, const glm::vec2& uv, float coverage = 1.0f);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // An axis-aligned glyph quad in local space with atlas coordinates in atlas pixels. With
    // snap (the bitmap was rasterised at the size it is shown) and a pixel-aligned element,
    // the bitmap lands pixel for pixel on the target's grid.
    void glyphQuad(glm::vec2 localMin, glm::vec2 localMax, const glm::vec2& uvMin, const glm::vec2& uvMax, bool snap);

    void finish();

private:
    int textureIndex(const std::shared_ptr<const UiImage>& image);

    DrawList& list_;
    UiAtlas& atlas_;
    float canvasScale_;
    glm::mat3 canvasToTarget_;
    glm::mat3 toTarget_{1.0f};
    glm::mat3 toLocal_{1.0f};
    Rect rect_;
    glm::vec4 color_{1.0f};
    bool degenerate_ = false;
    bool pixelAligned_ = true;
    bool axisAligned_ = true;
    float pixelsPerUnit_ = 1.0f;
    bool textured_ = false;
    int texture_ = -1;
    int atlasTexture_ = -1;
    std::vector<std::pair<uint32_t, uint32_t>> atlasVertices_;  // [first, end) ranges in atlas pixels
};

}  // namespace engine::ui
