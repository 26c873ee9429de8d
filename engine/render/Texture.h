#pragma once
// RGBA8 images for materials. Rows run top to bottom in memory; texture coordinates
// have (0,0) at the bottom-left of the image, as meshes expect. Every change to the
// pixels or the sampling settings bumps version(), so the renderer re-uploads only then.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    // An image whose pixel array does not match width x height x 4 is refused with a
    // log line; the texture stays empty (and draws as white).
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});

    std::string name;

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }

    bool setPixels(int width, int height, std::vector<uint8_t> rgba);
    // (x, y) from the top-left; out-of-range writes are ignored.
    void setPixel(int x, int y, const Color& c);

    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter f);
    TextureWrap wrap() const { return wrap_; }
    void setWrap(TextureWrap w);

private:
    uint64_t id_ = nextId();
    uint64_t version_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
    TextureFilter filter_ = TextureFilter::Trilinear;
    TextureWrap wrap_ = TextureWrap::Repeat;

    static uint64_t nextId();
};

using TexturePtr = std::shared_ptr<Texture>;

// A white disc whose alpha falls from 1 at the centre to 0 at the edge; `hardness` 0..1
// moves the start of the fall-off outwards. Particles, flares, beams and blob shadows use it.
TexturePtr makeSoftDisc(int size = 64, float hardness = 0.0f);

}  // namespace engine
