#pragma once
// The interface's shared texture and its fonts, one per engine (a service): a white block
// that untextured shapes sample, and every glyph the texts use, rasterised by stb_truetype
// at the size the text is shown in target pixels. The atlas grows by doubling its height
// up to 1024x2048; when that is full it is emptied before the next build and refilled
// with what is shown then.
//
// Fonts are DejaVu Sans and DejaVu Sans Bold from BRISKLANE_FONT_DIR, loaded on first use.
// A font that cannot be loaded is reported once; bold falls back to regular, and with no
// font at all texts draw nothing but still measure (half an em per character).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class FontFace;

// A rasterised glyph: its bitmap's place in the atlas (atlas pixels) and relative to the pen
// on the baseline (raster pixels, y down).
struct AtlasGlyph {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    bool visible = false;  // false for spaces and glyphs that did not fit
};

// Font metrics for laying text out, in units of the font size (a size-1 font).
struct FontMetrics {
    float ascent = 0.8f;
    float descent = -0.2f;  // negative: below the baseline
    float lineGap = 0.0f;
};

class UiAtlas {
public:
    UiAtlas();
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // The engine's atlas, made on first use.
    static UiAtlas& of(Engine& engine);

    // Replaces the font files (empty bold: use regular) and drops every glyph.
    void setFontFiles(std::string regular, std::string bold);

    // Metrics and advances at size 1; without any font, the half-em fallback.
    FontMetrics metrics(bool bold);
    float advance(bool bold, uint32_t codepoint);
    float kerning(bool bold, uint32_t left, uint32_t right);
    bool hasFont();

    // The glyph at this pixel size (1..256), rasterised on first use.
    const AtlasGlyph& glyph(bool bold, int pixelSize, uint32_t codepoint);

    const std::shared_ptr<UiImage>& image() const { return image_; }
    glm::vec2 whiteTexel() const { return {2.0f, 2.0f}; }
    // Bumped whenever glyphs are dropped; cached layouts holding atlas places compare it.
    uint64_t generation() const { return generation_; }
    // Empties a full atlas; the canvas calls this before it builds.
    void compactIfFull();

private:
    FontFace* face(bool bold);
    bool reserve(int w, int h, glm::ivec2& at);
    void reset();

    std::string regularPath_;
    std::string boldPath_;
    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    bool regularTried_ = false;
    bool boldTried_ = false;

    std::shared_ptr<UiImage> image_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool full_ = false;
    uint64_t generation_ = 0;
};

}  // namespace engine::ui
