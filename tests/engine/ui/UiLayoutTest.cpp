/*
 * Checks where rectangles land on a canvas, how the canvas scales to its target, and how turns and
 * bad values are handled. Each test builds a fresh canvas through the fixture, changes a rectangle
 * or the canvas with setters, and reads the resulting corners, size or position straight back
 * without running a frame. Expected numbers are in canvas units with y pointing up, except where
 * canvasToScreen turns them into pixels counted down from the top. The rotation and refusal tests
 * run their steps in sequence on the same objects, so each expectation there depends on the lines
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

using engine::ui::Canvas;
using engine::ui::RectTransform;
using engine::ui::ScaleMode;
using uitest::UiFixture;

namespace {

// The tolerance is an absolute 0.001 in whatever unit the caller compares, canvas units or pixels.
// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so the text in what has
// to identify the row.
void expectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

using UiLayout = UiFixture;

// Each case's rectangle, as fractions of the canvas size plus fixed canvas units, so one
// row states the expectation at any canvas size.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 minOfCanvas, minOffset;    // expected bottom-left = canvas * minOfCanvas + minOffset
    glm::vec2 sizeOfCanvas, sizeOffset;  // expected size = canvas * sizeOfCanvas + sizeOffset
};

// One rectangle is reused for all rows at both sizes. Along each axis its size is the anchor span
// times the canvas size plus sizeDelta, and the pivot point sits at the anchored position measured
// from the anchors. For "bottom bar" on a 1920 wide canvas the width is 1920 - 100 = 1820; with
// the pivot at half of that, the left edge is 960 - 910 = 50.
TEST_F(UiLayout, AnchorsAndPivotPlaceRectanglesAtTwoTargetSizes) {
    // clang-format off
    const LayoutCase cases[] = {
        // name                              anchorMin   anchorMax   pivot       position    sizeDelta     min: x canvas + units     size: x canvas + units
        {"centre pinned",                   {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},     {200, 100},   {.5f, .5f}, {-100, -50}, {0, 0}, {200, 100}},
        {"centre pinned, moved",            {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -40},  {200, 100},   {.5f, .5f}, {-70, -90},  {0, 0}, {200, 100}},
        {"bottom-left corner",              {0, 0},     {0, 0},     {0, 0},     {20, 30},   {100, 50},    {0, 0},     {20, 30},    {0, 0}, {100, 50}},
        {"top-right corner, pivot there",   {1, 1},     {1, 1},     {1, 1},     {-10, -10}, {300, 80},    {1, 1},     {-310, -90}, {0, 0}, {300, 80}},
        {"top-right anchor, centre pivot",  {1, 1},     {1, 1},     {.5f, .5f}, {-160, -50},{300, 80},    {1, 1},     {-310, -90}, {0, 0}, {300, 80}},
        {"stretched with 20 inset",         {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},     {-40, -40},   {0, 0},     {20, 20},    {1, 1}, {-40, -40}},
        {"bottom bar",                      {0, 0},     {1, 0},     {.5f, 0},   {0, 10},    {-100, 120},  {0, 0},     {50, 10},    {1, 0}, {-100, 120}},
        {"right half",                      {.5f, 0},   {1, 1},     {0, 0},     {0, 0},     {0, 0},       {.5f, 0},   {0, 0},      {.5f, 1}, {0, 0}},
    };
    // clang-format on
    // 1920x1080 is the reference itself; 4:3 at 1280x960 expands the canvas to 1920x1440.
    const glm::ivec2 targets[] = {{1920, 1080}, {1280, 960}};
    // The second size follows from the smaller of the two ratios: 1280/1920 = 0.667 against
    // 960/1080 = 0.889. Dividing the target by 0.667 gives 1920x1440.
    const glm::vec2 canvasSizes[] = {{1920, 1080}, {1920, 1440}};

    Canvas& canvas = makeCanvas();
    engine::SceneObject& panel = scene().createObject("panel", &canvas.object());
    auto& rt = panel.addComponent<RectTransform>();
    for (int t = 0; t < 2; ++t) {
        canvas.setTargetSize(targets[t].x, targets[t].y);
        const glm::vec2 cs = canvasSizes[t];
        expectNear(canvas.size(), cs, "canvas size");
        for (const LayoutCase& c : cases) {
            const std::string what =
                std::string(c.name) + " at " + std::to_string(targets[t].x) + "x" + std::to_string(targets[t].y);
            // All four properties are set for every row, so nothing carries over from the row
            // before.
            rt.setAnchors(c.anchorMin, c.anchorMax);
            rt.setPivot(c.pivot);
            rt.setAnchoredPosition(c.position);
            rt.setSizeDelta(c.sizeDelta);
            const glm::vec2 min = cs * c.minOfCanvas + c.minOffset;
            const glm::vec2 size = cs * c.sizeOfCanvas + c.sizeOffset;
            // The corners run clockwise from the bottom-left: 0 is bottom-left, 1 top-left, 2
            // top-right.
            const auto corners = rt.worldCorners();
            expectNear(corners[0], min, what + ": bottom-left");
            expectNear(corners[2], min + size, what + ": top-right");
            expectNear(rt.size(), size, what + ": size");
            // Screen pixels: y down from the top, scaled by the canvas.
            const float s = static_cast<float>(targets[t].x) / cs.x;
            // Corner 1 is min.x with the top edge min.y + size.y. For "top-right corner" at
            // 1280x960 that is (1610, 1430) in canvas units, and with s = 0.667 the pixel is
            // (1073.3, 960 - 953.3 = 6.7), which is the 10 unit margin after scaling.
            expectNear(canvas.canvasToScreen(corners[1]),
                       {min.x * s, static_cast<float>(targets[t].y) - (min.y + size.y) * s}, what + ": top-left pixel");
        }
    }
}

// Expand takes the smaller of the width and height ratios to the 1920x1080 reference, so the whole
// reference fits: 1440x1080 gives min(0.75, 1) = 0.75. The match mode, at the setting the canvas
// starts with, gives the geometric mean of both ratios: 2400x1080 gives sqrt(1.25 * 1) = 1.118.
TEST_F(UiLayout, ScaleModesFitTheReferenceResolution) {
    struct Case {
        ScaleMode mode;
        glm::ivec2 target;
        float scale;
    };
    const Case cases[] = {
        {ScaleMode::Expand, {1920, 1080}, 1.0f},
        {ScaleMode::Expand, {3840, 2160}, 2.0f},
        {ScaleMode::Expand, {2400, 1080}, 1.0f},   // wide phone: the canvas widens to 2400
        {ScaleMode::Expand, {1440, 1080}, 0.75f},  // 4:3: the canvas grows taller
        {ScaleMode::MatchWidthOrHeight, {2400, 1080}, std::sqrt(1.25f)},
        {ScaleMode::MatchWidthOrHeight, {960, 540}, 0.5f},
    };
    Canvas& canvas = makeCanvas();
    for (const Case& c : cases) {
        canvas.scaleMode = c.mode;
        canvas.setTargetSize(c.target.x, c.target.y);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.target.x << "x" << c.target.y;
        // Whatever the mode, canvas size times scale must give back the target: at 0.75 the canvas
        // is 1920x1440, which covers 1440x1080 exactly.
        expectNear(canvas.size() * c.scale, glm::vec2(c.target), "canvas covers the target");
        expectNear(canvas.screenToCanvas(canvas.canvasToScreen({123, 45})), {123, 45}, "round trip");
    }
}

// Each step adds to the previous one: a turn, then a scale, then a rotation set in canvas space.
// The spoke's own anchored position stays at (100, 0) throughout, so its movement comes from the
// wheel alone.
TEST_F(UiLayout, RotationAndScaleCarryDownTheHierarchy) {
    Canvas& canvas = makeCanvas();
    engine::SceneObject& wheel = makeRect("wheel", canvas.object(), {500, 500}, {200, 200});
    engine::SceneObject& spoke = makeRect("spoke", wheel, {0, 0}, {20, 20});
    auto& wheelRt = *wheel.getComponent<RectTransform>();
    auto& spokeRt = *spoke.getComponent<RectTransform>();
    // Anchoring to the wheel's centre makes the offset of 100, half the wheel's width of 200, end
    // on its edge.
    spokeRt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    spokeRt.setAnchoredPosition({100, 0});  // on the wheel's right edge

    expectNear(spokeRt.position(), {600, 500}, "unturned");
    wheelRt.setLocalRotation(90.0f);  // anticlockwise: the right edge swings to the top
    expectNear(spokeRt.position(), {500, 600}, "turned a quarter");
    wheelRt.setLocalScale({2.0f, 2.0f});
    expectNear(spokeRt.position(), {500, 700}, "turned and doubled");
    // From the pivot at the centre the corner is (-100, -100). A quarter turn makes it (100,
    // -100), doubling makes it (200, -200), and adding (500, 500) gives (700, 300).
    expectNear(wheelRt.worldCorners()[0], {700, 300}, "the wheel's own bottom-left corner, turned and doubled");

    spokeRt.setRotation(-30.0f);  // a turn in canvas space, whatever the parent's
    // The wheel already contributes 90 degrees, so the local angle has to be -30 - 90 = -120.
    EXPECT_NEAR(spokeRt.localRotation(), -120.0f, 1e-4f);
    EXPECT_NEAR(spokeRt.rotation(), -30.0f, 1e-4f);
    EXPECT_TRUE(spokeRt.containsCanvasPoint({500, 700}));
    EXPECT_FALSE(spokeRt.containsCanvasPoint({600, 500}));
}

TEST_F(UiLayout, NonFiniteValuesAreRefusedWithOneLogLine) {
    Canvas& canvas = makeCanvas();
    auto& rt = *makeRect("r", canvas.object(), {100, 100}, {50, 50}).getComponent<RectTransform>();
    // The capture starts after the rectangle is built, so it counts only what the refused values
    // log.
    engine::LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rt.setSizeDelta({nan, 10});
    rt.setAnchoredPosition({std::numeric_limits<float>::infinity(), 0});
    rt.setLocalRotation(nan);
    // Three refused setters on one rectangle share a single warning, which keeps a value that is
    // bad every frame from flooding the log.
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
    expectNear(rt.size(), {50, 50}, "size kept");
    expectNear(rt.position(), {100, 100}, "position kept");

    canvas.setTargetSize(0, 1080);
    EXPECT_EQ(canvas.targetSize(), glm::ivec2(1920, 1080)) << "a zero-width target is refused";
    // Clearing here means the count at the end covers the broken reference alone.
    capture.clear();
    canvas.referenceResolution = {nan, 0};
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f) << "a broken reference falls back to 1920x1080";
    // Asking a second time shows that the warning is not repeated on each read.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
}

}  // namespace
