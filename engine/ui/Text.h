#pragma once
// A run of text in its rectangle: DejaVu Sans (or Bold) at a font size in canvas units,
// aligned left/centre/right and top/middle/bottom, wrapped at spaces to the rectangle's
// width (a word longer than the width breaks between characters), '\n' for new lines,
// UTF-8. Text is not a raycast target unless asked, so labels do not swallow presses.
//
// Glyphs are rasterised at the size the text has on screen before its own scaling, so a
// scale animation reuses one set of bitmaps; unrotated, unscaled text snaps to whole pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public ComponentT<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string text) : Text() { text_ = std::move(text); }

    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float units);  // > 0, finite
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float factor);  // > 0, finite

    // Width of the longest line without wrapping, in canvas units.
    float preferredWidth() const;
    // Height of all lines as wrapped in the current rectangle.
    float preferredHeight() const;
    int lineCount() const;

    void populate(MeshWriter& writer) override;

    // One laid-out line: codepoints [begin, end) and its width at the current font size.
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.0f;
    };

private:
    bool accept(bool ok, const char* what);
    // Lines for a wrapping width (<= 0: no wrapping); fills codepoints_.
    std::vector<Line> layoutLines(float width) const;

    std::string text_;
    float fontSize_ = 32.0f;
    float lineSpacing_ = 1.0f;
    bool warned_ = false;
    mutable std::vector<uint32_t> codepoints_;
};

}  // namespace engine::ui
