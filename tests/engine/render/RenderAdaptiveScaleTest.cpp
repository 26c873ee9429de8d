// The medium level's adaptive 3D scale in pictures: once slow frames have brought it
// down, the scene is drawn smaller but fills the window in the same place, and the
// interface on top stays at the window's full resolution.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ResolutionScale.h"
#include "engine/ui/DrawList.h"

using engine::Color;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::near;
using rendertest::str;

namespace {

using RenderAdaptiveScale = rendertest::RenderFixture;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The first and last columns of row y that show the colour.
std::pair<int, int> span(const engine::Image& img, int y, const Color& c) {
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        if (near(img.pixel(x, y), c, 40.0f)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(RenderAdaptiveScale, SlowFramesShrinkTheSceneInPlaceWhileTheInterfaceStaysSharp) {
    addCamera();
    addBox({0, 0, 5}, glm::vec3(2.0f), flat(kRed));
    // The interface: a white line one pixel wide at x = 41.
    engine::ui::DrawList hud;
    const glm::vec4 white(1, 1, 1, 1);
    hud.vertices = {{{41, 10}, {0, 0}, white}, {{42, 10}, {1, 0}, white}, {{42, 170}, {1, 1}, white},
                    {{41, 170}, {0, 1}, white}};
    hud.indices = {0, 1, 2, 0, 2, 3};
    hud.batches.push_back({-1, 0, 6});
    engine::Renderer& renderer = gl->renderer();
    renderer.setOverlay(&hud);

    engine.service<engine::Quality>().setLevel(3);
    const engine::Image full = draw();
    EXPECT_FLOAT_EQ(renderer.lastFrame().renderScale, 1.0f) << "nothing measured yet: the full picture";
    // Frames that take longer the more pixels they draw, so the smaller pictures pay.
    for (int i = 0; i < engine::ResolutionScale::kSettleFrames * 20; ++i) {
        const double s = renderer.adaptiveScale();
        renderer.frameTook(40.0 * s * s);
    }
    const engine::Image small = draw();
    renderer.setOverlay(nullptr);
    EXPECT_NEAR(renderer.lastFrame().renderScale, engine::Quality::preset(3).minRenderScale, 0.01f);

    ASSERT_EQ(small.width, kWidth);
    ASSERT_EQ(small.height, kHeight);
    // The box covers the same columns, give or take a pixel of the coarser picture.
    const auto [fullLeft, fullRight] = span(full, kHeight / 2, kRed);
    const auto [smallLeft, smallRight] = span(small, kHeight / 2, kRed);
    ASSERT_GT(fullLeft, 0);
    EXPECT_NEAR(smallLeft, fullLeft, 2);
    EXPECT_NEAR(smallRight, fullRight, 2);
    EXPECT_TRUE(near(small.pixel(kWidth - 2, 2), skyAt(kWidth - 2, 2), 6.0f)) << "the far corner is sky, not black";
    // The line is exactly as sharp as before: one white column between sky columns.
    for (const engine::Image* img : {&full, &small}) {
        EXPECT_TRUE(near(img->pixel(41, 20), kWhite)) << str(img->pixel(41, 20));
        EXPECT_FALSE(near(img->pixel(40, 20), kWhite, 60.0f)) << str(img->pixel(40, 20));
        EXPECT_FALSE(near(img->pixel(42, 20), kWhite, 60.0f)) << str(img->pixel(42, 20));
    }
}

}  // namespace
