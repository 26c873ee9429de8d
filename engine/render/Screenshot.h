#pragma once
// Pictures read back from the renderer, and writing them as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top-left as 0..1 colour; black outside the image.
    Color pixel(int x, int y) const;
};

// Turns an image upside down in place (GL reads rows bottom to top).
void flipRows(Image& image);

// Writes the image as PNG, creating missing parent folders. On failure returns false
// with the reason in `error` (and logs nothing: the caller decides how to report it).
bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace engine
