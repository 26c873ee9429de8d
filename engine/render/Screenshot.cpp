/*
 * Reads single pixels out of an RGBA8 picture, turns a picture upside down and writes it as a PNG
 * file. All three rely on one layout: four bytes per pixel and rows without padding, so the pixel
 * at (x, y) starts at byte (y * width + x) * 4. writePng checks the byte count first, because the
 * PNG writer gets only a pointer and the sizes.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <stb/stb_image_write.h>

namespace engine {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void flipRows(Image& image) {
    if (image.empty()) return;
    const size_t row = static_cast<size_t>(image.width) * 4u;
    // The rows meet in the middle, so with 5 rows 0 swaps with 4, 1 with 3, and row 2 stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top)),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top + 1)),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(bottom)));
}

bool writePng(const std::string& path, const Image& image, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u)
        return fail("the image is empty or malformed");
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    // Cleared so that the reason reported below is not left over from an earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return fail(errno ? std::strerror(errno) : "the PNG writer failed");
    return true;
}

}  // namespace engine
