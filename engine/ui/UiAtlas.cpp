/*
 * Packs glyph bitmaps into one growing RGBA image and answers font measurements in units of the
 * font size. A request for a glyph picks a face, looks in the cache, and on a miss reserves a
 * spot, rasterises into it and stores the place. When no spot is left the atlas only marks itself
 * full; the emptying waits for `compactIfFull`, so places already handed out stay good until then.
 * Callers that keep places must compare `generation`, while `version` on the image counts changes
 * to its pixels.
 */
#include "engine/ui/UiAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kInitialHeight = 256;
constexpr int kMaxHeight = 2048;
constexpr int kWhiteBlock = 4;  // a 4x4 white square at the origin, sampled at its centre
constexpr int kMaxPixelSize = 256;

// Puts the codepoint in the low 24 bits, the size above it and the bold flag at bit 40, so the
// parts can't overlap for sizes up to 256 and codepoints below 2^24. Bold 'A' at 32 pixels gives
// 0x10020000041.
uint64_t glyphKey(bool bold, int pixelSize, uint32_t codepoint) {
    return (static_cast<uint64_t>(bold) << 40) | (static_cast<uint64_t>(pixelSize) << 24) | codepoint;
}

}  // namespace

// One TrueType font held in memory, with its advances cached.
class FontFace {
public:
    bool load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
        // `info_` keeps pointing into `data_`, so the bytes must stay unmoved for as long as the
        // face is used.
        if (data_.empty() || offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) return false;
        // At this scale ascent minus descent is 1, so metrics, advances and kerning need only a
        // multiplication by the font size. `glyph` scales its bitmaps by the same convention,
        // which makes them fit the layout.
        unitScale_ = stbtt_ScaleForPixelHeight(&info_, 1.0f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        metrics_ = {static_cast<float>(ascent) * unitScale_, static_cast<float>(descent) * unitScale_,
                    static_cast<float>(gap) * unitScale_};
        return true;
    }

    const FontMetrics& metrics() const { return metrics_; }
    const stbtt_fontinfo& info() const { return info_; }

    int glyphIndex(uint32_t codepoint) {
        auto it = indices_.find(codepoint);
        if (it != indices_.end()) return it->second;
        // A character the font lacks gets index 0, the font's missing-glyph shape, and that answer
        // is cached like the others.
        const int g = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
        indices_.emplace(codepoint, g);
        return g;
    }
    float advance(uint32_t codepoint) {
        auto it = advances_.find(codepoint);
        if (it != advances_.end()) return it->second;
        int adv = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, glyphIndex(codepoint), &adv, &bearing);
        const float a = static_cast<float>(adv) * unitScale_;
        advances_.emplace(codepoint, a);
        return a;
    }
    float kerning(uint32_t left, uint32_t right) {
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_, glyphIndex(left), glyphIndex(right))) * unitScale_;
    }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    float unitScale_ = 1.0f;
    FontMetrics metrics_;
    std::unordered_map<uint32_t, int> indices_;
    std::unordered_map<uint32_t, float> advances_;
};

UiAtlas::UiAtlas()
    : regularPath_(std::string(BRISKLANE_FONT_DIR) + "/DejaVuSans.ttf"),
      boldPath_(std::string(BRISKLANE_FONT_DIR) + "/DejaVuSans-Bold.ttf"),
      image_(std::make_shared<UiImage>()) {
    // Four bytes a pixel, all transparent. No font is opened here; that waits for the first call
    // that needs a face.
    image_->width = kAtlasWidth;
    image_->height = kInitialHeight;
    image_->rgba.assign(static_cast<size_t>(kAtlasWidth) * kInitialHeight * 4, 0);
    reset();
}

UiAtlas::~UiAtlas() = default;

UiAtlas& UiAtlas::of(Engine& engine) {
    if (UiAtlas* atlas = engine.findService<UiAtlas>()) return *atlas;
    return engine.setService(std::make_unique<UiAtlas>());
}

void UiAtlas::setFontFiles(std::string regular, std::string bold) {
    regularPath_ = std::move(regular);
    boldPath_ = std::move(bold);
    regular_.reset();
    bold_.reset();
    // Clearing these makes the next use load the new files. The glyphs must go too, because the
    // cache key doesn't tell one font file from another.
    regularTried_ = boldTried_ = false;
    reset();
}

FontFace* UiAtlas::face(bool bold) {
    // The regular face is tried even when bold is asked for, so the fallback is ready. Each flag
    // is set before its load, so a missing file is tried and reported once rather than on each
    // call.
    if (!regularTried_) {
        regularTried_ = true;
        auto f = std::make_unique<FontFace>();
        if (f->load(regularPath_))
            regular_ = std::move(f);
        else
            log::error("Interface font '" + regularPath_ + "' couldn't be loaded; texts won't show");
    }
    if (bold && !boldTried_) {
        boldTried_ = true;
        auto f = std::make_unique<FontFace>();
        if (!boldPath_.empty() && f->load(boldPath_))
            bold_ = std::move(f);
        else if (!boldPath_.empty())
            log::warning("Interface font '" + boldPath_ + "' couldn't be loaded; bold texts use the regular font");
    }
    if (bold && bold_) return bold_.get();
    return regular_.get();
}

bool UiAtlas::hasFont() { return face(false) != nullptr; }

FontMetrics UiAtlas::metrics(bool bold) {
    FontFace* f = face(bold);
    // The default values keep layout going without a font: a line is one font size high.
    return f ? f->metrics() : FontMetrics{};
}

float UiAtlas::advance(bool bold, uint32_t codepoint) {
    FontFace* f = face(bold);
    return f ? f->advance(codepoint) : 0.5f;
}

float UiAtlas::kerning(bool bold, uint32_t left, uint32_t right) {
    FontFace* f = face(bold);
    return f ? f->kerning(left, right) : 0.0f;
}

const AtlasGlyph& UiAtlas::glyph(bool bold, int pixelSize, uint32_t codepoint) {
    static const AtlasGlyph kNone;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    FontFace* f = face(bold);
    if (!f) return kNone;
    // When bold has fallen back to the regular face, the key says regular too, so both styles
    // share one bitmap.
    bold = bold && f == bold_.get();
    const uint64_t key = glyphKey(bold, pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const float scale = stbtt_ScaleForPixelHeight(&f->info(), static_cast<float>(pixelSize));
    const int g = f->glyphIndex(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down, so y0 is usually negative for
    // letters that stand on the line.
    stbtt_GetGlyphBitmapBox(&f->info(), g, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    AtlasGlyph out;
    if (w > 0 && h > 0) {
        glm::ivec2 at;
        if (!reserve(w, h, at)) return kNone;  // full: dropped before the next build, retried then
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_MakeGlyphBitmap(&f->info(), coverage.data(), w, h, w, scale, scale, g);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* px =
                    &image_->rgba[(static_cast<size_t>(at.y + y) * kAtlasWidth + static_cast<size_t>(at.x + x)) * 4];
                // The colour is plain white and the glyph's coverage goes into alpha alone.
                px[0] = px[1] = px[2] = 255;
                px[3] = coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            }
        // Raised only when pixels were written; spaces leave the image as it was.
        ++image_->version;
        out.uvMin = glm::vec2(at);
        out.uvMax = glm::vec2(at + glm::ivec2(w, h));
        out.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
        out.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
        out.visible = true;
    }
    // Glyphs without a bitmap are cached too, as not visible. Inserting into the map doesn't move
    // its entries, so the returned reference lasts until the next reset.
    return glyphs_.emplace(key, out).first->second;
}

// Shelf packing with a one-pixel gap so bilinear sampling never bleeds between glyphs.
bool UiAtlas::reserve(int w, int h, glm::ivec2& at) {
    // Too wide for any shelf, so the atlas isn't marked full: emptying it wouldn't help.
    if (w + 1 > kAtlasWidth) return false;
    // Starts a new shelf below the tallest glyph of this one. With `shelfX_` at 1000, a 30-pixel
    // glyph needs 1031 columns of 1024 and moves down.
    if (shelfX_ + w + 1 > kAtlasWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > image_->height) {
        if (image_->height >= kMaxHeight) {
            full_ = true;
            return false;
        }
        image_->height *= 2;
        // The width never changes, so the added rows go at the end and existing pixels and glyph
        // places keep their coordinates.
        image_->rgba.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(image_->height) * 4, 0);
    }
    at = {shelfX_, shelfY_};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

void UiAtlas::reset() {
    // Clears the pixels but keeps the height the image has grown to.
    std::fill(image_->rgba.begin(), image_->rgba.end(), uint8_t{0});
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            std::fill_n(&image_->rgba[(static_cast<size_t>(y) * kAtlasWidth + static_cast<size_t>(x)) * 4], 4,
                        uint8_t{255});
    glyphs_.clear();
    // The first shelf starts beside the white block with the usual gap, and its height covers the
    // block so the next shelf can't overlap it.
    shelfX_ = kWhiteBlock + 1;
    shelfY_ = 0;
    shelfHeight_ = kWhiteBlock + 1;
    full_ = false;
    // Tells holders of cached layouts that their glyph places are gone.
    ++generation_;
    ++image_->version;
}

void UiAtlas::compactIfFull() {
    if (full_) reset();
}

}  // namespace engine::ui
