#pragma once
// How a surface looks: colour (times the mesh's vertex colours and the texture),
// emission (counted only while its switch is on, so content can flip brake lights
// without touching the colour), transparency, and a cheap reflection of the sky.
//
// Opaque surfaces are drawn first, grouped by material; transparent and additive ones
// after them, farthest first, without writing depth.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blending: colour x alpha over what is behind
    Additive,     // adds colour x alpha (glows, beams, sparks); fog fades it to nothing
};

class Material {
public:
    explicit Material(std::string name = {});
    // A copy is a new material (its own id) with the same settings and texture.
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;
    Color color{1, 1, 1, 1};
    Color emissionColor{0, 0, 0, 1};
    bool emission = false;  // the emission switch: emissionColor adds light only while on
    TexturePtr texture;     // none: white
    glm::vec2 textureScale{1.0f, 1.0f};
    glm::vec2 textureOffset{0.0f, 0.0f};  // scrolls the texture (moving road markings)
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;           // false: colour as given, no lights (sky-facing signs, particles)
    bool doubleSided = false;  // draw back faces too
    float reflection = 0.0f;   // 0..1: share of the sky colour reflected (car paint, wet road)
    float smoothness = 0.3f;   // 0..1: size and strength of the sun's highlight

    uint64_t id() const { return id_; }
    bool transparent() const { return blend != BlendMode::Opaque; }

private:
    uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(const Color& color, std::string name = {}) {
    auto m = std::make_shared<Material>(std::move(name));
    m->color = color;
    return m;
}

}  // namespace engine
