#pragma once
// The smaller levels of a texture, made on the CPU: each level half the size of the one
// above (rounded down, at least 1x1), every texel the average of the texels it covers
// (two or three per side, so odd sizes lose nothing). GL could make them itself, but
// Mesa's software rasteriser draws them as a render pass into the texture, and after
// that every frame that samples the texture waits for all drawing queued before it.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Levels 1.. of an RGBA8 image of width x height (level 0 is the image itself), down to
// 1x1. Nothing for an empty or malformed image.
std::vector<MipLevel> mipChain(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
