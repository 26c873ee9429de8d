#pragma once
// An RGBA colour of four floats, each normally 0..1. Zero-initialised like every engine value type.
namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
