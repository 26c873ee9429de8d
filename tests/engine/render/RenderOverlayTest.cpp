// The interface pass (a ui::DrawList drawn on top of the 3D picture) and screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/DrawList.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using engine::Color;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::near;
using rendertest::str;

namespace {

using RenderOverlay = rendertest::RenderFixture;

constexpr Color kRed{1, 0, 0, 1};

// A rectangle in pixels as one batch (texture -1: plain colour).
void addRect(engine::ui::DrawList& list, float x0, float y0, float x1, float y1, const glm::vec4& color,
             int texture = -1) {
    // Indices count from the start of the whole list, so each rectangle shifts its own by the
    // vertices already there: the second one starts at 4 and gets 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint32_t>(list.vertices.size());
    list.vertices.push_back({{x0, y0}, {0, 0}, color});
    list.vertices.push_back({{x1, y0}, {1, 0}, color});
    list.vertices.push_back({{x1, y1}, {1, 1}, color});
    list.vertices.push_back({{x0, y1}, {0, 1}, color});
    const auto first = static_cast<uint32_t>(list.indices.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
    // The batch names its six indices by where they start in the shared index array, so first has
    // to be read before they are appended.
    list.batches.push_back({texture, first, 6});
}

// A 2x2 image: red, green on the top row; blue, white below.
std::shared_ptr<engine::ui::UiImage> checker() {
    auto img = std::make_shared<engine::ui::UiImage>();
    img->width = img->height = 2;
    // Four bytes a pixel in RGBA order, top row first, all with full alpha.
    img->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    img->version = 1;
    return img;
}

TEST_F(RenderOverlay, InterfaceIsDrawnOnTopOfTheSceneWithAlphaBlending) {
    addCamera();
    // The near face is at z = 1 and reaches 2 to each side, while the view there reaches only
    // about 0.58 up and 1.03 across.
    addBox({0, 0, 3}, glm::vec3(4.0f), flat(kRed));  // fills the whole view
    engine::ui::DrawList list;
    addRect(list, 0, 0, 100, 50, {1, 1, 1, 0.5f});      // half-transparent white, top-left
    addRect(list, 200, 120, 260, 170, {0, 0, 1, 1});    // opaque blue, bottom-right
    gl->renderer().setOverlay(&list);
    const engine::Image img = draw();
    // The renderer outlives this test and holds a pointer to the local list, so it has to be
    // cleared before the list goes out of scope.
    gl->renderer().setOverlay(nullptr);
    // Half white over red: red stays 1, green and blue become 0.5 x 1 + 0.5 x 0 = 0.5.
    EXPECT_TRUE(near(img.pixel(50, 25), Color{1, 0.5f, 0.5f, 1})) << str(img.pixel(50, 25));
    EXPECT_TRUE(near(img.pixel(230, 150), Color{0, 0, 1, 1})) << "y runs down: " << str(img.pixel(230, 150));
    EXPECT_TRUE(near(img.pixel(150, 90), kRed)) << "the scene elsewhere";
    EXPECT_TRUE(near(draw().pixel(50, 25), kRed)) << "no overlay, no interface";
}

TEST_F(RenderOverlay, TexturesMapTheirFirstRowToTheTopAndUploadAgainWhenTheirVersionChanges) {
    addCamera();
    engine::ui::DrawList list;
    auto image = checker();
    list.textures.push_back(image);
    // Stretched over 160x90, each texel covers 80x45 pixels. The points read below lie between a
    // texel's centre and the image's outer edge, away from the blend between neighbours that
    // linear filtering would make.
    addRect(list, 0, 0, 160, 90, {1, 1, 1, 1}, 0);
    gl->renderer().setOverlay(&list);
    engine::Image img = draw();
    EXPECT_TRUE(near(img.pixel(20, 20), Color{1, 0, 0, 1}, 8.0f)) << str(img.pixel(20, 20));
    EXPECT_TRUE(near(img.pixel(140, 20), Color{0, 1, 0, 1}, 8.0f)) << str(img.pixel(140, 20));
    EXPECT_TRUE(near(img.pixel(20, 70), Color{0, 0, 1, 1}, 8.0f)) << str(img.pixel(20, 70));

    // The canvas rewrites the pixels in place and bumps the version.
    auto edited = std::const_pointer_cast<engine::ui::UiImage>(image);
    // Only the colour bytes of the top-left texel change, and its alpha stays 255, so red turns to
    // opaque black.
    edited->rgba[0] = 0;
    edited->rgba[1] = 0;
    edited->rgba[2] = 0;
    // Same object, same address, same size: the version is what tells the renderer that the pixels
    // differ.
    ++edited->version;
    img = draw();
    gl->renderer().setOverlay(nullptr);
    EXPECT_TRUE(near(img.pixel(20, 20), Color{0, 0, 0, 1}, 8.0f)) << "re-uploaded: " << str(img.pixel(20, 20));
}

TEST_F(RenderOverlay, MalformedPartsAreSkippedAndEachFaultIsLoggedWhenItAppears) {
    addCamera();
    engine::ui::DrawList list;
    // The list has no textures at all, so index 3 is out of range, while the second rectangle's -1
    // asks for plain colour and is valid.
    addRect(list, 0, 0, 100, 50, {0, 0, 1, 1}, 3);  // no texture 3
    addRect(list, 200, 0, 300, 50, {0, 0, 1, 1});
    engine::LogCapture log;
    gl->renderer().setOverlay(&list);
    engine::Image img = draw();
    // A second frame with the same fault, which must leave the error count at 1.
    draw();
    EXPECT_FALSE(near(img.pixel(50, 25), Color{0, 0, 1, 1})) << "the bad batch is skipped";
    EXPECT_TRUE(near(img.pixel(250, 25), Color{0, 0, 1, 1})) << "the good one is drawn";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << "reported when it appears, not every frame";
    // The list has 8 vertices, and this thirteenth index belongs to no batch, as the two batches
    // cover the first twelve. The good rectangle must vanish all the same, so the index check
    // covers the whole array and not just the parts in use.
    list.indices.push_back(99);  // past the vertices: nothing of the list can be trusted
    img = draw();
    EXPECT_FALSE(near(img.pixel(250, 25), Color{0, 0, 1, 1}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2) << "a new fault gets its own line";
    gl->renderer().setOverlay(nullptr);
    draw();
}

TEST_F(RenderOverlay, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
    addCamera();
    engine::ui::DrawList list;
    addRect(list, 0, 0, 40, 20, {1, 0, 0, 1});  // a red mark in the top-left corner
    gl->renderer().setOverlay(&list);
    const engine::Image frame = draw();
    gl->renderer().setOverlay(nullptr);

    const std::string dir = ::testing::TempDir() + "brisklane-shots/nested";
    // With the last folder gone, writePng has to create it before it can write the file.
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/frame.png";
    std::string error;
    ASSERT_TRUE(engine::writePng(path, frame, &error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why at() steps four bytes a
    // pixel; n would report the file's own channel count.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    EXPECT_TRUE(near(at(5, 5), kRed)) << str(at(5, 5));
    // In a picture saved upside down, the 20-pixel-high mark would cover this point, 5 rows from
    // the bottom.
    EXPECT_FALSE(near(at(5, h - 5), kRed)) << "the mark is not at the bottom";
    EXPECT_EQ(at(w / 2, h / 2).a, 1.0f) << "opaque";
    // Half a step of tolerance lets no 8-bit channel differ by even one, so the file must hold the
    // frame's exact values.
    EXPECT_TRUE(near(at(w / 2, h / 2), frame.pixel(w / 2, h / 2), 0.5f));
    stbi_image_free(px);

    // Linux lets nobody create folders under /proc, not even root, so this fails whatever rights
    // the tests run with. The message has to name the path.
    EXPECT_FALSE(engine::writePng("/proc/no-such-place/x.png", frame, &error));
    EXPECT_NE(error.find("/proc/no-such-place/x.png"), std::string::npos) << error;
}

}  // namespace
