/*
 * Turns a UTF-8 string into lines and then into one textured quad for each visible glyph.
 * `layoutLines` decodes the string into `codepoints_` and returns lines as index ranges into it,
 * so drawing has to follow a layout of the same string. Measuring and drawing share that layout
 * and the atlas's size-1 advances, which keeps reported sizes in step with what is drawn. Nothing
 * is cached between calls: each query lays the text out again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/MeshWriter.h"
#include "engine/ui/UiAtlas.h"

namespace engine::ui {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// UTF-8 to codepoints; malformed bytes become U+FFFD.
void decode(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow, and -1 marks a byte that can't
        // start a character. For 0xC3 0xA9 one byte follows, the lead keeps its low five bits (3),
        // and (3 << 6) | 0x29 gives 0xE9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, before the loop below would
        // read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        out.push_back(ok ? cp : kReplacement);
        // A broken sequence gives up only its first byte. The rest are looked at again, so a plain
        // letter after a stray lead byte still shows.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

}  // namespace

bool Text::accept(bool ok, const char* what) {
    // Only the first refusal on each text is logged, so a caller that passes a bad number every
    // frame doesn't flood the log. The setters keep their old value either way.
    if (!ok && !warned_) {
        warned_ = true;
        log::warning(std::string("Refused a bad ") + what + " for the text '" + name() + "'");
    }
    return ok;
}

void Text::setFontSize(float units) {
    if (accept(std::isfinite(units) && units > 0.0f, "font size")) fontSize_ = units;
}

void Text::setLineSpacing(float factor) {
    if (accept(std::isfinite(factor) && factor > 0.0f, "line spacing")) lineSpacing_ = factor;
}

// Greedy line breaking in one pass: x is the width of the current line so far, and `lastSpace` the
// latest place it may break, with SIZE_MAX for none.
std::vector<Text::Line> Text::layoutLines(float width) const {
    UiAtlas& atlas = UiAtlas::of(engine());
    decode(text_, codepoints_);
    const std::vector<uint32_t>& cps = codepoints_;
    auto measure = [&](size_t begin, size_t end) {
        while (end > begin && cps[end - 1] == ' ') --end;  // trailing spaces take no room
        float w = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            if (i > begin) w += atlas.kerning(bold, cps[i - 1], cps[i]) * fontSize_;
            w += atlas.advance(bold, cps[i]) * fontSize_;
        }
        return w;
    };

    std::vector<Line> lines;
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({start, i, measure(start, i)});
            start = i + 1;
            lastSpace = SIZE_MAX;
            x = 0.0f;
            continue;
        }
        float adv = atlas.advance(bold, cp) * fontSize_;
        if (i > start) adv += atlas.kerning(bold, cps[i - 1], cp) * fontSize_;
        // Spaces never cause a break, and a line's first character always stays on it, so the loop
        // moves on even when the width is narrower than one glyph. With advances of 1, no kerning
        // and width 5, "hello world" breaks at the w: the first line is [0, 5) and the next starts
        // at 6, leaving the space out of both.
        if (width > 0.0f && cp != ' ' && i > start && x + adv > width) {
            if (lastSpace != SIZE_MAX) {
                lines.push_back({start, lastSpace, measure(start, lastSpace)});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i, measure(start, i)});
                start = i;
            }
            lastSpace = SIZE_MAX;
            // The part of a word carried to the new line is measured afresh, and the kerning is
            // worked out again because the previous character may now be on the line above.
            x = measure(start, i);
            adv = atlas.advance(bold, cp) * fontSize_;
            if (i > start) adv += atlas.kerning(bold, cps[i - 1], cp) * fontSize_;
        }
        if (cp == ' ') lastSpace = i;
        x += adv;
    }
    // The last line is added even when empty, so an empty text has one line and "a\n" has two.
    // Callers rely on there being at least one.
    lines.push_back({start, cps.size(), measure(start, cps.size())});
    return lines;
}

float Text::preferredWidth() const {
    float w = 0.0f;
    for (const Line& l : layoutLines(0.0f)) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    const RectTransform* rt = getComponent<RectTransform>();
    // Without wrapping or without a rectangle the width is 0, which turns wrapping off in the
    // layout.
    const float width = wrap && rt ? rt->rect().width() : 0.0f;
    const FontMetrics m = UiAtlas::of(engine()).metrics(bold);
    const auto n = static_cast<float>(layoutLines(width).size());
    // Line spacing stretches only the steps between baselines, not the last line's own height.
    // With ascent 0.8, descent -0.2, no gap, size 32 and spacing 1.5, two lines take (1.5 + 1) *
    // 32 = 80 units.
    return ((n - 1.0f) * (m.ascent - m.descent + m.lineGap) * lineSpacing_ + (m.ascent - m.descent)) * fontSize_;
}

int Text::lineCount() const {
    const RectTransform* rt = getComponent<RectTransform>();
    return static_cast<int>(layoutLines(wrap && rt ? rt->rect().width() : 0.0f).size());
}

void Text::populate(MeshWriter& writer) {
    if (text_.empty()) return;
    UiAtlas& atlas = UiAtlas::of(engine());
    if (!atlas.hasFont()) return;
    const Rect r = writer.rect();
    const std::vector<Line> lines = layoutLines(wrap ? r.width() : 0.0f);
    const FontMetrics m = atlas.metrics(bold);
    const float lineHeight = (m.ascent - m.descent + m.lineGap) * fontSize_ * lineSpacing_;
    // The same sum as in `preferredHeight`; the two must change together or aligned text will
    // drift from its reported height.
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (m.ascent - m.descent) * fontSize_;
    float blockTop = r.max().y;
    if (vertical == VerticalAlign::Middle) blockTop = r.center().y + blockHeight * 0.5f;
    if (vertical == VerticalAlign::Bottom) blockTop = r.min.y + blockHeight;
    const float firstBaseline = blockTop - m.ascent * fontSize_;

    // Rasterised at the text's size on screen; k converts raster pixels to local units.
    const int pixelSize = static_cast<int>(std::round(std::clamp(fontSize_ * writer.canvasScale(), 1.0f, 256.0f)));
    // At font size 20 and canvas scale 1.5 the glyphs are 30 pixels high and k is 2/3.
    const float k = fontSize_ / static_cast<float>(pixelSize);
    // False only when the clamp moved the size by more than rounding does, for instance 300 pixels
    // held to 256. Such glyphs are stretched, so they don't match whole pixels.
    const bool snap = std::abs(fontSize_ * writer.canvasScale() - static_cast<float>(pixelSize)) <= 0.5f;
    writer.useAtlas();
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float pen = r.min.x;
        if (horizontal == HorizontalAlign::Center) pen = r.center().x - line.width * 0.5f;
        if (horizontal == HorizontalAlign::Right) pen = r.max().x - line.width;
        const float baseline = firstBaseline - static_cast<float>(li) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t cp = codepoints_[i];
            if (i > line.begin) pen += atlas.kerning(bold, codepoints_[i - 1], cp) * fontSize_;
            const AtlasGlyph& g = atlas.glyph(bold, pixelSize, cp);
            if (g.visible) {
                // Glyph offsets count downwards while local y goes up, so the bitmap's lower edge,
                // offset plus size, gives the quad's lower corner.
                const glm::vec2 lo(pen + g.offset.x * k, baseline - (g.offset.y + g.size.y) * k);
                const glm::vec2 hi(pen + (g.offset.x + g.size.x) * k, baseline - g.offset.y * k);
                writer.glyphQuad(lo, hi, g.uvMin, g.uvMax, snap);
            }
            // Moves by the same unrounded advance the layout used, not by the bitmap's width, so
            // the line ends where its measured width says.
            pen += atlas.advance(bold, cp) * fontSize_;
        }
    }
}

}  // namespace engine::ui
