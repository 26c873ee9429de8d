/*
 * Builds draw lists from small canvases and checks the geometry itself: order, batches, texture
 * use, alpha, covered area and text layout. Nothing is rendered; the helpers reduce a DrawList to
 * a bounding box, an alpha-weighted area or a string of colours, which the tests compare with
 * values worked out by hand. Canvas positions run upwards from the bottom-left, while vertices are
 * pixels with y down, so expected heights are flipped. Tests change a property and call build()
 * again, so a check must use a list built after the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Color;
using engine::SceneObject;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::DrawList;
using engine::ui::FillMethod;
using engine::ui::HorizontalAlign;
using engine::ui::Image;
using engine::ui::Shape;
using engine::ui::Text;
using engine::ui::VerticalAlign;
using uitest::UiFixture;

namespace {

using UiDraw = UiFixture;

// Starts inside out, so the first point sets both corners; with no points min stays above max.
struct Box {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

Box bounds(const DrawList& l) {
    Box b;
    // Walks the indices and not the vertex array, so a vertex that no triangle uses cannot widen
    // the box.
    for (uint32_t i : l.indices) {
        b.min = glm::min(b.min, l.vertices[i].position);
        b.max = glm::max(b.max, l.vertices[i].position);
    }
    return b;
}

// The area the triangles cover, each weighted by the mean alpha of its corners: the fringe
// counts about half, as it looks on screen.
float coveredArea(const DrawList& l) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        const auto& a = l.vertices[l.indices[i]];
        const auto& b = l.vertices[l.indices[i + 1]];
        const auto& c = l.vertices[l.indices[i + 2]];
        const glm::vec2 u = b.position - a.position, v = c.position - a.position;
        // Half the cross product is the triangle's area, and abs() makes the winding irrelevant. A
        // rim strip of two triangles with corner alphas 1, 1, 0 and 1, 0, 0 counts two thirds and
        // one third, half on average.
        area += 0.5f * std::abs(u.x * v.y - u.y * v.x) * (a.color.w + b.color.w + c.color.w) / 3.0f;
    }
    return area;
}

// The colours of the triangles in drawing order, runs merged: "r", "g", "b".
std::string colourOrder(const DrawList& l) {
    std::string out;
    for (size_t i = 0; i < l.indices.size(); i += 3) {
        // One corner stands for the whole triangle, and anything neither red nor green counts as
        // blue, so this suits solid shapes in pure colours.
        const glm::vec4& c = l.vertices[l.indices[i]].color;
        const char name = c.x > 0.5f ? 'r' : c.y > 0.5f ? 'g' : 'b';
        if (out.empty() || out.back() != name) out += name;
    }
    return out;
}

TEST_F(UiDraw, ChildOrderIsDrawOrderWithLaterSiblingsOnTop) {
    Canvas& canvas = makeCanvas(960, 540);
    Image& red = makeImage("red", canvas.object(), {400, 300}, {200, 100}, {1, 0, 0, 1});
    Image& blue = makeImage("blue", canvas.object(), {450, 300}, {200, 100}, {0, 0, 1, 1});
    EXPECT_EQ(colourOrder(canvas.build(960, 540)), "rb");

    blue.transform().setAsFirstSibling();
    makeImage("green", blue.object(), {0, 0}, {10, 10}, {0, 1, 0, 1});
    EXPECT_EQ(colourOrder(canvas.build(960, 540)), "bgr")
        << "children draw over their parent, under its later siblings";
    red.object().setActive(false);
    EXPECT_EQ(colourOrder(canvas.build(960, 540)), "bg");
    red.object().setActive(true);

    // At half scale, canvas (300..500, 250..350) lands on pixels (150..250, 365..415), y down.
    blue.object().setActive(false);
    // Hiding blue hides its child green too, which leaves red alone. Its canvas y of 250..350
    // halves to 125..175 and flips in 540 rows to 365..415.
    const DrawList& l = canvas.build(960, 540);
    EXPECT_EQ(bounds(l).min, glm::vec2(150, 365));
    EXPECT_EQ(bounds(l).max, glm::vec2(250, 415));
    ASSERT_EQ(l.batches.size(), 1u) << "plain shapes share one batch";
    EXPECT_EQ(l.batches[0].texture, -1) << "and sample nothing";
    EXPECT_EQ(l.batches[0].indexCount, l.indices.size());
    EXPECT_TRUE(l.textures.empty());
    blue.object().setActive(true);

    // A picture between plain shapes splits the batches in draw order.
    auto picture = std::make_shared<engine::ui::UiImage>();
    picture->width = picture->height = 2;
    picture->rgba.assign(16, 255);
    red.picture = picture;
    const DrawList& split = canvas.build(960, 540);
    // Blue and green, both plain, share the first batch; red, now textured and last in order,
    // needs the second.
    ASSERT_EQ(split.batches.size(), 2u);
    // A batch names its texture by index into the list's textures, with -1 for none, so this
    // lookup suits a textured batch alone.
    EXPECT_EQ(split.textures[static_cast<size_t>(split.batches[1].texture)], picture);
    const Box uv = [&] {
        Box b;
        for (uint32_t i = split.batches[1].firstIndex; i < split.batches[1].firstIndex + split.batches[1].indexCount;
             ++i) {
            b.min = glm::min(b.min, split.vertices[split.indices[i]].uv);
            b.max = glm::max(b.max, split.vertices[split.indices[i]].uv);
        }
        return b;
    }();
    EXPECT_EQ(uv.min, glm::vec2(0, 0));
    EXPECT_EQ(uv.max, glm::vec2(1, 1));
}

TEST_F(UiDraw, CanvasesDrawInSortOrderAndADisabledOneDrawsNothing) {
    Canvas& hud = makeCanvas(1920, 1080, "hud");
    Canvas& popup = makeCanvas(1920, 1080, "popup");
    makeImage("r", hud.object(), {100, 100}, {50, 50}, {1, 0, 0, 1});
    makeImage("b", popup.object(), {100, 100}, {50, 50}, {0, 0, 1, 1});
    popup.sortOrder = -1;
    DrawList all;
    Canvas::buildAll(engine, 1920, 1080, all);
    EXPECT_EQ(colourOrder(all), "br");
    EXPECT_EQ(all.batches.size(), 1u) << "the canvases' plain batches merge";
    popup.sortOrder = 1;
    // The same list is passed again: leftovers from the last build would show up as extra letters,
    // "brb" instead of "rb".
    Canvas::buildAll(engine, 1920, 1080, all);
    EXPECT_EQ(colourOrder(all), "rb");

    popup.setEnabled(false);
    EXPECT_TRUE(popup.build(1920, 1080).indices.empty());
    Canvas::buildAll(engine, 1920, 1080, all);
    EXPECT_EQ(colourOrder(all), "r");

    // A canvas kept across scene loads goes on drawing; the old scene's canvases are gone.
    popup.setEnabled(true);
    engine.keepAcrossScenes(popup.object());
    // Loading destroys hud with the old scene, so its reference must not be used below; popup was
    // kept and stays valid.
    engine.loadSceneNow(0);
    Canvas::buildAll(engine, 1920, 1080, all);
    EXPECT_EQ(colourOrder(all), "b");
}

TEST_F(UiDraw, CanvasGroupAlphaMultipliesIntoVertexColours) {
    Canvas& canvas = makeCanvas();
    SceneObject& outer = makeRect("outer", canvas.object(), {500, 500}, {400, 400});
    SceneObject& inner = makeRect("inner", outer, {200, 200}, {400, 400});
    auto& outerGroup = outer.addComponent<CanvasGroup>();
    auto& innerGroup = inner.addComponent<CanvasGroup>();
    outerGroup.setAlpha(0.5f);
    innerGroup.setAlpha(0.5f);
    Image& dot = makeImage("dot", inner, {200, 200}, {100, 100}, {1, 1, 1, 0.8f});
    dot.shape = Shape::Circle;

    // Rebuilds on each call, so a change to a group shows in the next result. An empty build would
    // give the starting pair 1, 0.
    auto alphas = [&] {
        float lo = 1.0f, hi = 0.0f;
        for (const auto& v : canvas.build(1920, 1080).vertices) {
            lo = std::min(lo, v.color.w);
            hi = std::max(hi, v.color.w);
        }
        return std::pair{lo, hi};
    };
    EXPECT_FLOAT_EQ(alphas().second, 0.2f) << "0.5 x 0.5 x 0.8 inside the shape";
    EXPECT_FLOAT_EQ(alphas().first, 0.0f) << "the anti-aliased rim fades out";
    innerGroup.setEnabled(false);
    EXPECT_FLOAT_EQ(alphas().second, 0.4f) << "a disabled group has no effect";
    outerGroup.setAlpha(0.0f);
    EXPECT_TRUE(canvas.build(1920, 1080).indices.empty()) << "a transparent subtree is skipped";
}

TEST_F(UiDraw, ShapesAndFillsCoverTheRightArea) {
    constexpr float kPi = engine::math::kPi;
    struct Case {
        const char* name;
        Shape shape;
        FillMethod fill;
        float amount;
        bool reversed;
        float rotation;
        float area;  // in pixels; the image is 200x200 at scale 1
    };
    // The areas follow from a square of side 200. Rounding a corner of radius r removes (1 - pi /
    // 4) r^2, so four at 40 remove (4 - pi) x 1600, about 1373; the 60% fill contains two of them
    // and loses half that. The ring lies between radii 100 and 80. A sweep by angle over a square
    // is not quite proportional to its area: 216 degrees cover about 23633 rather than 24000,
    // which still passes.
    const Case cases[] = {
        {"plain", Shape::Plain, FillMethod::Horizontal, 1, false, 0, 40000},
        {"plain turned 30 degrees", Shape::Plain, FillMethod::Horizontal, 1, false, 30, 40000},
        {"rounded, radius 40", Shape::RoundedRect, FillMethod::Horizontal, 1, false, 0, 40000 - (4 - kPi) * 1600},
        {"circle", Shape::Circle, FillMethod::Horizontal, 1, false, 0, kPi * 10000},
        {"ring, 20 thick", Shape::Ring, FillMethod::Horizontal, 1, false, 0, kPi * (10000 - 6400)},
        {"triangle", Shape::Triangle, FillMethod::Horizontal, 1, false, 0, 20000},
        {"plain, a quarter from the left", Shape::Plain, FillMethod::Horizontal, 0.25f, false, 0, 10000},
        {"rounded, 60% from the top", Shape::RoundedRect, FillMethod::Vertical, 0.6f, true, 0, 24000 - (4 - kPi) * 800},
        {"circle, a quarter round", Shape::Circle, FillMethod::Radial, 0.25f, false, 0, kPi * 2500},
        {"circle, three quarters round", Shape::Circle, FillMethod::Radial, 0.75f, false, 0, kPi * 7500},
        {"ring gauge, half", Shape::Ring, FillMethod::Radial, 0.5f, true, 0, kPi * 1800},
        {"plain, radial 0.6", Shape::Plain, FillMethod::Radial, 0.6f, false, 0, 40000 * 0.6f},
        {"empty fill", Shape::Circle, FillMethod::Horizontal, 0, false, 0, 0},
    };
    Canvas& canvas = makeCanvas();
    Image& image = makeImage("image", canvas.object(), {500, 500}, {200, 200});
    image.setCornerRadius(40);
    image.setThickness(20);
    auto& rt = *image.rectTransform();
    for (const Case& c : cases) {
        image.shape = c.shape;
        image.fillMethod = c.fill;
        image.setFillAmount(c.amount);
        image.fillReversed = c.reversed;
        rt.setLocalRotation(c.rotation);
        const DrawList& l = canvas.build(1920, 1080);
        // The tolerance is 400 pixels whatever the shape's size, which leaves room for the rim and
        // for curves made of straight edges.
        EXPECT_NEAR(coveredArea(l), c.area, 0.01f * 40000) << c.name;
    }

    // Where the fill lies: a quarter from the left, and the first quarter clockwise from the top.
    rt.setLocalRotation(0);
    image.shape = Shape::Plain;
    image.fillMethod = FillMethod::Horizontal;
    image.fillReversed = false;
    image.setFillAmount(0.25f);
    // Area alone cannot tell which side was filled. The image spans x 400..600, so a quarter from
    // the left ends at 450.
    EXPECT_EQ(bounds(canvas.build(1920, 1080)).max.x, 450.0f);
    image.shape = Shape::Circle;
    image.fillMethod = FillMethod::Radial;
    // The centre (500, 500) lies at pixel row 1080 - 500 = 580, and the quarter has its corner
    // there.
    const Box quarter = bounds(canvas.build(1920, 1080));  // top-right on screen: x >= 500, y <= 580
    EXPECT_NEAR(quarter.min.x, 500.0f, 0.01f);
    EXPECT_NEAR(quarter.max.y, 580.0f, 0.01f);

    // Icons stay inside their rectangle (and its one-pixel rim).
    image.setFillAmount(1.0f);
    for (Shape icon : {Shape::Arrow, Shape::Pause, Shape::Gear, Shape::Check, Shape::Cross}) {
        image.shape = icon;
        const DrawList& l = canvas.build(1920, 1080);
        const Box b = bounds(l);
        EXPECT_GT(coveredArea(l), 2000.0f) << static_cast<int>(icon);
        // The rectangle covers 400..600 across and 480..680 down, here widened by one pixel on
        // each side.
        EXPECT_GE(b.min.x, 399.0f);
        EXPECT_LE(b.max.x, 601.0f);
        EXPECT_GE(b.min.y, 479.0f);
        EXPECT_LE(b.max.y, 681.0f);
    }
}

struct TextFixture : UiFixture {
    // The canvas reference must be bound in the initialiser list; this works because the base
    // fixture has already loaded a scene to create it in.
    TextFixture() : canvas(makeCanvas()) {
        // A box from (300, 450) to (900, 550) in canvas units: pixels x 300..900, y 530..630.
        text = &makeRect("label", canvas.object(), {600, 500}, {600, 100}).addComponent<Text>("Brisk lane");
        text->setFontSize(48);
    }
    Canvas& canvas;
    Text* text = nullptr;
};

using UiText = TextFixture;

TEST_F(UiText, GlyphQuadsLieInsideTheRectangleAndSampleTheAtlas) {
    const DrawList& l = canvas.build(1920, 1080);
    ASSERT_EQ(l.batches.size(), 1u);
    // Checked before the cast below, which would turn -1 into a huge index.
    ASSERT_GE(l.batches[0].texture, 0);
    const auto& atlas = l.textures[static_cast<size_t>(l.batches[0].texture)];
    EXPECT_EQ(atlas, engine::ui::UiAtlas::of(engine).image());
    ASSERT_EQ(l.vertices.size(), 9u * 4u) << "nine visible glyphs, one quad each; the space has none";
    EXPECT_EQ(l.indices.size(), 9u * 6u);
    const Box b = bounds(l);
    EXPECT_GE(b.min.x, 300.0f);
    EXPECT_LE(b.max.x, 900.0f);
    EXPECT_GE(b.min.y, 530.0f);
    EXPECT_LE(b.max.y, 630.0f);
    // Quads hold four vertices in a row, and the first and third are opposite corners.
    for (size_t q = 0; q < 9; ++q) {
        // Each quad's corner texture coordinates bound a glyph bitmap with ink in it.
        const glm::vec2 uv0 = l.vertices[q * 4].uv, uv1 = l.vertices[q * 4 + 2].uv;
        ASSERT_TRUE(uv0.x >= 0 && uv1.x <= 1 && uv0.y >= 0 && uv1.y <= 1);
        int ink = 0;
        // Texture coordinates times the atlas size give pixel positions; byte 3 of each pixel is
        // its alpha, and a blank glyph cell would sum to 0.
        for (int y = static_cast<int>(uv0.y * atlas->height); y < static_cast<int>(uv1.y * atlas->height); ++y)
            for (int x = static_cast<int>(uv0.x * atlas->width); x < static_cast<int>(uv1.x * atlas->width); ++x)
                ink +=
                    atlas->rgba[(static_cast<size_t>(y) * static_cast<size_t>(atlas->width) + static_cast<size_t>(x)) *
                                    4 +
                                3];
        EXPECT_GT(ink, 0) << "glyph " << q;
    }
}

TEST_F(UiText, AlignmentPlacesTheRunInsideItsRectangle) {
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float centreX;  // expected centre of the ink, pixels (rough: side bearings)
        float centreY;
    };
    // At scale 1 the width in canvas units is also the width in pixels, so left-aligned ink
    // centres on 300 + w / 2. The 24 is half the font size, a rough half line, hence the wider
    // vertical tolerance.
    const float w = text->preferredWidth();
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 300 + w / 2, 530 + 24},
        {HorizontalAlign::Center, VerticalAlign::Middle, 600, 580},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 900 - w / 2, 630 - 24},
    };
    for (const Case& c : cases) {
        text->horizontal = c.h;
        text->vertical = c.v;
        const Box b = bounds(canvas.build(1920, 1080));
        EXPECT_NEAR((b.min.x + b.max.x) / 2, c.centreX, 6.0f) << static_cast<int>(c.h);
        EXPECT_NEAR((b.min.y + b.max.y) / 2, c.centreY, 12.0f) << static_cast<int>(c.v);
    }
}

TEST_F(UiText, WrappingAndPreferredWidth) {
    const float one = text->preferredWidth();
    EXPECT_GT(one, 150.0f);
    text->setFontSize(96);
    EXPECT_NEAR(text->preferredWidth(), 2 * one, 0.01f * one) << "width grows with the font size";
    text->setFontSize(48);
    // At size 48 the second line must fit the 600 wide box, or wrapping would add a third.
    text->setText("Brisk lane\nBrisk lane, longer");
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_GT(text->preferredWidth(), one);

    text->setText("one two three four five six");
    text->rectTransform()->setSizeDelta({200, 400});  // x 500..700
    EXPECT_GE(text->lineCount(), 3);
    const Box b = bounds(canvas.build(1920, 1080));
    EXPECT_GE(b.min.x, 500.0f);
    EXPECT_LE(b.max.x, 700.0f);
    // More than two and a half font sizes, 120 units, so the wrapped lines must count towards the
    // height.
    EXPECT_GT(text->preferredHeight(), 2.5f * 48);
    text->wrap = false;
    EXPECT_EQ(text->lineCount(), 1);

    // Ink grows with the font size, also past the largest size glyphs are rasterised at.
    text->setText("H");
    text->rectTransform()->setSizeDelta({1000, 1000});
    auto inkHeight = [&](float size) {
        text->setFontSize(size);
        const Box ink = bounds(canvas.build(1920, 1080));
        return ink.max.y - ink.min.y;
    };
    const float small = inkHeight(64);
    EXPECT_NEAR(inkHeight(512) / small, 8.0f, 0.4f);
}

TEST_F(UiText, AMissingFontIsReportedOnceAndTextStillMeasures) {
    // Capturing starts before the font is replaced, so an error logged at either step is counted.
    engine::LogCapture capture;
    engine::ui::UiAtlas::of(engine).setFontFiles("/nonexistent/NoSuchFont.ttf", "");
    text->setText("abcd");
    EXPECT_TRUE(canvas.build(1920, 1080).indices.empty());
    // The second build meets the same missing font, which is what shows that the error is logged
    // once and not per build.
    EXPECT_TRUE(canvas.build(1920, 1080).indices.empty());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 4 * 0.5f * 48) << "half an em per character";
}

}  // namespace
