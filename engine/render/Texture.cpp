/*
 * Keeps an RGBA8 image in memory with its sampling settings, and builds a round one with a soft
 * edge. An accepted change raises version_, while a refused image or a setting already in place
 * leaves it alone, so whoever holds a GPU copy can compare versions. Ids come from one atomic
 * counter, so they do not depend on addresses, which can be reused.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

uint64_t Texture::nextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string textureName)
    : name(std::move(textureName)) {
    setPixels(width, height, std::move(rgba));
}

bool Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        log::error("texture " + name + ": " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " RGBA image; refused");
        return false;
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++version_;
    return true;
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    // Rounds to the nearest byte after clamping: 0.5 becomes 128, and 1.7 becomes 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    rgba_[i] = byte(c.r);
    rgba_[i + 1] = byte(c.g);
    rgba_[i + 2] = byte(c.b);
    rgba_[i + 3] = byte(c.a);
    ++version_;
}

void Texture::setFilter(TextureFilter f) {
    if (f == filter_) return;
    filter_ = f;
    ++version_;
}

void Texture::setWrap(TextureWrap w) {
    if (w == wrap_) return;
    wrap_ = w;
    ++version_;
}

TexturePtr makeSoftDisc(int size, float hardness) {
    size = std::max(2, size);
    // Kept below 1 because the fall-off divides by 1 - hardness.
    hardness = std::clamp(hardness, 0.0f, 0.99f);
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4u, 255);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre in units of the radius: with size 64, x = 0 gives
            // (0.5 - 32) / 32, about -0.98.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = 1.0f - std::clamp((r - hardness) / (1.0f - hardness), 0.0f, 1.0f);
            // Smoothstep, which flattens both ends of the ramp: 0.25 becomes 0.156 and 0.5 stays
            // 0.5.
            a = a * a * (3.0f - 2.0f * a);
            px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4u + 3] =
                static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    auto t = std::make_shared<Texture>(size, size, std::move(px), "SoftDisc");
    t->setWrap(TextureWrap::Clamp);
    return t;
}

}  // namespace engine
