// The smaller texture levels made on the CPU: sizes down to 1x1 and box averages that
// cover every texel, odd sizes included.
#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

namespace {

std::vector<uint8_t> image(int w, int h, uint8_t (*value)(int x, int y, int c)) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) px[static_cast<size_t>((y * w + x) * 4 + c)] = value(x, y, c);
    return px;
}

TEST(MipChains, EachLevelHalvesDownToOneTexelAndAveragesTheTexelsItCovers) {
    // 4x2: red rises along x, green is 200 on the first row, alpha is opaque.
    const auto px = image(4, 2, [](int x, int y, int c) -> uint8_t {
        if (c == 0) return static_cast<uint8_t>(x * 60);
        if (c == 1) return y == 0 ? 200 : 0;
        return c == 3 ? 255 : 10;
    });
    const std::vector<engine::MipLevel> levels = engine::mipChain(4, 2, px);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    ASSERT_EQ(levels[0].rgba.size(), 8u);
    EXPECT_EQ(levels[0].rgba[0], 30) << "(0 + 60) / 2";
    EXPECT_EQ(levels[0].rgba[4], 150) << "(120 + 180) / 2";
    EXPECT_EQ(levels[0].rgba[1], 100);
    EXPECT_EQ(levels[0].rgba[2], 10);
    EXPECT_EQ(levels[0].rgba[3], 255);
    EXPECT_EQ(levels[1].rgba[0], 90);

    // A long strip keeps halving its long side after the short one reached 1.
    const auto strip = engine::mipChain(8, 1, image(8, 1, [](int, int, int) -> uint8_t { return 7; }));
    ASSERT_EQ(strip.size(), 3u);
    EXPECT_EQ(strip[2].width, 1);
    EXPECT_EQ(strip[2].rgba[0], 7);
}

TEST(MipChains, OddSizesLoseNoTexelAndMalformedImagesGiveNothing) {
    // 3x3 with a single white texel in the last column and row: the 1x1 level still sees it.
    const auto px = image(3, 3, [](int x, int y, int) -> uint8_t { return x == 2 && y == 2 ? 252 : 0; });
    const std::vector<engine::MipLevel> levels = engine::mipChain(3, 3, px);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].width, 1);
    EXPECT_EQ(levels[0].rgba[0], 28) << "252 / 9";

    EXPECT_TRUE(engine::mipChain(1, 1, image(1, 1, [](int, int, int) -> uint8_t { return 1; })).empty());
    EXPECT_TRUE(engine::mipChain(4, 4, std::vector<uint8_t>(10)).empty());
    EXPECT_TRUE(engine::mipChain(0, 4, {}).empty());
}

}  // namespace
