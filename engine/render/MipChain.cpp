/*
 * Shrinks an image step by step, averaging each level from the one just made rather than from the
 * full image, until both sides are 1. A 5x3 image gives 2x1 and then 1x1; a 1x1 image gives no
 * levels.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {
namespace {

MipLevel halve(int sw, int sh, const std::vector<uint8_t>& src) {
    MipLevel out;
    out.width = std::max(1, sw / 2);
    out.height = std::max(1, sh / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4u);
    for (int y = 0; y < out.height; ++y) {
        // The source rows and columns this texel covers: [first, end).
        const int y0 = y * sh / out.height, y1 = (y + 1) * sh / out.height;
        for (int x = 0; x < out.width; ++x) {
            // Neighbouring ranges meet without gap or overlap: 5 columns into 2 give [0, 2) and
            // [2, 5).
            const int x0 = x * sw / out.width, x1 = (x + 1) * sw / out.width;
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * 4u;
                    for (int c = 0; c < 4; ++c) sum[c] += src[i + static_cast<size_t>(c)];
                }
            const auto n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            const size_t o = (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4u;
            // Adding n / 2 rounds to nearest instead of down: a sum of 10 over 4 texels gives 3.
            for (int c = 0; c < 4; ++c) out.rgba[o + static_cast<size_t>(c)] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

std::vector<MipLevel> mipChain(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
        return levels;
    int w = width, h = height;
    const std::vector<uint8_t>* src = &rgba;
    while (w > 1 || h > 1) {
        // halve() finishes reading src before push_back can move the levels, and src is then
        // pointed at the new last level. Keep that order.
        levels.push_back(halve(w, h, *src));
        w = levels.back().width;
        h = levels.back().height;
        src = &levels.back().rgba;
    }
    return levels;
}

}  // namespace engine
