#pragma once
// Coarse measures of whole pictures for tests that look at a live game frame: average
// brightness and average change over a screen region, with tolerances in the tests
// rather than exact pixels (the 3D picture moves between frames).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Screenshot.h"

#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace rendertest {

// Screen pixels, top-left origin; x1 and y1 are excluded.
struct PixelRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    PixelRegion clampedTo(const engine::Image& image) const {
        return {std::clamp(x0, 0, image.width), std::clamp(y0, 0, image.height), std::clamp(x1, 0, image.width),
                std::clamp(y1, 0, image.height)};
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

inline float luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

template <class PerPixel>
float averageOver(const engine::Image& image, PixelRegion region, PerPixel&& value) {
    region = region.clampedTo(image);
    if (region.empty()) return 0.0f;
    double sum = 0.0;
    for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x) sum += value(x, y);
    return static_cast<float>(sum / (static_cast<double>(region.x1 - region.x0) * (region.y1 - region.y0)));
}

inline float meanLuminance(const engine::Image& image, const PixelRegion& region) {
    return averageOver(image, region, [&](int x, int y) { return luminance(image.pixel(x, y)); });
}

// The average over the region of the largest channel difference between two pictures.
inline float meanDifference(const engine::Image& a, const engine::Image& b, const PixelRegion& region) {
    return averageOver(a, region, [&](int x, int y) {
        const engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    });
}

// The share of the region's pixels for which `test(colour)` holds.
template <class Test>
float shareOf(const engine::Image& image, const PixelRegion& region, Test&& test) {
    return averageOver(image, region, [&](int x, int y) { return test(image.pixel(x, y)) ? 1.0f : 0.0f; });
}

// A PNG as written by the screenshot path; empty when it cannot be read.
inline engine::Image readPng(const std::string& path) {
    engine::Image image;
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &image.width, &image.height, &n, 4);
    if (!px) return {};
    image.rgba.assign(px, px + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u);
    stbi_image_free(px);
    return image;
}

}  // namespace rendertest
