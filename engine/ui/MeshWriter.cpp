/*
 * Maps each element's local geometry to target pixels and appends it to the draw list as vertices,
 * indices and batches that share a texture. An element begins with beginElement(), which sets the
 * transform and colour and falls back to plain colour; the graphic then picks a source and emits
 * vertices and triangles. Vertices that sample the atlas are remembered as ranges, because
 * finish() must rescale their coordinates once at the end of the build.
 */
#include "engine/ui/MeshWriter.h"

#include <cmath>

#include "engine/ui/UiAtlas.h"

namespace engine::ui {

MeshWriter::MeshWriter(DrawList& list, UiAtlas& atlas, float canvasScale, int targetHeight)
    : list_(list), atlas_(atlas), canvasScale_(canvasScale), canvasToTarget_(1.0f) {
    // Canvas space is y up from the bottom-left; target pixels are y down from the top-left.
    canvasToTarget_[0] = glm::vec3(canvasScale, 0.0f, 0.0f);
    // The negative y scale and the offset flip the axis: with scale 2 and height 1080, canvas
    // point (10, 20) lands on (20, 1040).
    canvasToTarget_[1] = glm::vec3(0.0f, -canvasScale, 0.0f);
    canvasToTarget_[2] = glm::vec3(0.0f, static_cast<float>(targetHeight), 1.0f);
}

void MeshWriter::beginElement(const Layout& layout, const Color& color) {
    toTarget_ = canvasToTarget_ * layout.toCanvas;
    rect_ = layout.rect;
    color_ = {color.r, color.g, color.b, color.a};
    // The determinant is the signed area scale. It is negative for an unmirrored element because y
    // flips, hence the abs() calls below.
    const float det = toTarget_[0][0] * toTarget_[1][1] - toTarget_[1][0] * toTarget_[0][1];
    degenerate_ = !std::isfinite(det) || std::abs(det) < 1e-8f;
    // When this is skipped, toLocal_ still holds an earlier element's inverse, so check
    // degenerate() before calling toLocal().
    if (!degenerate_) toLocal_ = glm::inverse(toTarget_);
    pixelsPerUnit_ = std::sqrt(std::abs(det));
    const float tolerance = 1e-4f * canvasScale_;
    axisAligned_ = std::abs(toTarget_[0][1]) < tolerance && std::abs(toTarget_[1][0]) < tolerance;
    // An unscaled, unmirrored element has +canvasScale_ in x and -canvasScale_ in y, which is why
    // the second test adds.
    pixelAligned_ = axisAligned_ && std::abs(toTarget_[0][0] - canvasScale_) < tolerance &&
                    std::abs(toTarget_[1][1] + canvasScale_) < tolerance;
    usePlainColour();
}

void MeshWriter::usePlainColour() {
    texture_ = -1;
    textured_ = false;
}

void MeshWriter::useAtlas() {
    if (atlasTexture_ < 0) atlasTexture_ = textureIndex(atlas_.image());
    texture_ = atlasTexture_;
    textured_ = false;
}

void MeshWriter::useTexture(const std::shared_ptr<const UiImage>& image) {
    if (!image || image->width <= 0 || image->height <= 0) {
        usePlainColour();
        return;
    }
    texture_ = textureIndex(image);
    textured_ = true;
}

int MeshWriter::textureIndex(const std::shared_ptr<const UiImage>& image) {
    // Reusing the index of an image already listed lets neighbouring triangles with that image
    // share one batch.
    for (size_t i = 0; i < list_.textures.size(); ++i)
        if (list_.textures[i] == image) return static_cast<int>(i);
    list_.textures.push_back(image);
    return static_cast<int>(list_.textures.size() - 1);
}

glm::vec2 MeshWriter::pictureUv(const glm::vec2& local) const {
    // The lower bound keeps a zero-width or zero-height rectangle from dividing by zero.
    const glm::vec2 size = glm::max(glm::abs(rect_.size), glm::vec2(1e-6f));
    const glm::vec2 n = (local - rect_.min) / size;
    return {n.x, 1.0f - n.y};
}

uint32_t MeshWriter::vertex(const glm::vec2& target, const glm::vec2& uv, float coverage) {
    const auto index = static_cast<uint32_t>(list_.vertices.size());
    list_.vertices.push_back({target, uv, {color_.x, color_.y, color_.z, color_.w * coverage}});
    // Only these vertices carry coordinates in atlas pixels. Consecutive ones extend the last
    // range, so vertices 4 to 7 become the single entry [4, 8).
    if (texture_ >= 0 && texture_ == atlasTexture_ && !textured_) {
        if (!atlasVertices_.empty() && atlasVertices_.back().second == index)
            ++atlasVertices_.back().second;
        else
            atlasVertices_.emplace_back(index, index + 1);
    }
    return index;
}

void MeshWriter::triangle(uint32_t a, uint32_t b, uint32_t c) {
    // The batch takes the source current at this call, so keep the same source selected from the
    // vertices to their triangles. It has to be opened before the indices are appended, since its
    // start is the index count so far.
    if (list_.batches.empty() || list_.batches.back().texture != texture_)
        list_.batches.push_back({texture_, static_cast<uint32_t>(list_.indices.size()), 0});
    list_.indices.insert(list_.indices.end(), {a, b, c});
    list_.batches.back().indexCount += 3;
}

void MeshWriter::glyphQuad(glm::vec2 localMin, glm::vec2 localMax, const glm::vec2& uvMin, const glm::vec2& uvMax,
                           bool snap) {
    glm::vec2 topLeft = toTarget({localMin.x, localMax.y});
    glm::vec2 topRight = toTarget(localMax);
    glm::vec2 bottomLeft = toTarget(localMin);
    glm::vec2 bottomRight = toTarget({localMax.x, localMin.y});
    if (snap && pixelAligned_) {
        // One bitmap pixel per target pixel, on the pixel grid: crisp text.
        topLeft = glm::round(topLeft);
        // Atlas coordinates are still in pixels here, so their difference is the bitmap's size:
        // (10, 20) to (18, 32) gives an 8 by 12 quad.
        const glm::vec2 size = uvMax - uvMin;
        topRight = topLeft + glm::vec2(size.x, 0.0f);
        bottomLeft = topLeft + glm::vec2(0.0f, size.y);
        bottomRight = topLeft + size;
    }
    const uint32_t a = vertex(topLeft, uvMin);
    const uint32_t b = vertex(topRight, {uvMax.x, uvMin.y});
    const uint32_t c = vertex(bottomRight, uvMax);
    const uint32_t d = vertex(bottomLeft, {uvMin.x, uvMax.y});
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshWriter::finish() {
    if (atlasTexture_ < 0) return;
    const auto& image = atlas_.image();
    const glm::vec2 size(static_cast<float>(image->width), static_cast<float>(image->height));
    // Dividing in place means a second call would scale the coordinates twice.
    for (const auto& [first, end] : atlasVertices_)
        for (uint32_t i = first; i < end; ++i) list_.vertices[i].uv /= size;
    // A build that drew nothing, or only plain colour, leaves no texture behind.
    bool sampled = false;
    for (const UiBatch& b : list_.batches) sampled = sampled || b.texture >= 0;
    if (!sampled) list_.textures.clear();
}

}  // namespace engine::ui
