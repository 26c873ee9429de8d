#pragma once
// What the interface canvas hands to the renderer each frame: indexed, coloured,
// textured triangles in target pixels (origin top-left, y down), in draw order, split
// into batches by texture. Textures the interface makes (the glyph atlas, procedural
// sprites) travel with the list; a texture's version changes whenever its pixels do,
// so the renderer re-uploads only then.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine::ui {

struct UiVertex {
    glm::vec2 position;  // pixels of the render target
    glm::vec2 uv;
    glm::vec4 color;  // straight (not premultiplied) RGBA, 0..1
};

struct UiImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
    uint64_t version = 0;
};

struct UiBatch {
    int texture = -1;  // index into DrawList::textures, or -1 for plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<std::shared_ptr<const UiImage>> textures;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        textures.clear();
    }
};

}  // namespace engine::ui
