/*
 * Handles the identity of materials when they are made, copied and assigned. Each constructor
 * draws a new id from a shared counter, while assignment changes the settings and leaves the id
 * alone. The texture pointer is copied, not the texture. Both copy operations list the fields by
 * hand, so a new setting must be added to each or it is silently left behind.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {
namespace {
// Atomic, so materials made on different threads get different ids.
uint64_t nextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Material::Material(std::string materialName) : name(std::move(materialName)), id_(nextMaterialId()) {}

Material::Material(const Material& other)
    : name(other.name),
      color(other.color),
      emissionColor(other.emissionColor),
      emission(other.emission),
      texture(other.texture),
      textureScale(other.textureScale),
      textureOffset(other.textureOffset),
      blend(other.blend),
      lit(other.lit),
      doubleSided(other.doubleSided),
      reflection(other.reflection),
      smoothness(other.smoothness),
      id_(nextMaterialId()) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    // Keeps its own id: it is still the same material, now looking like the other.
    name = other.name;
    color = other.color;
    emissionColor = other.emissionColor;
    emission = other.emission;
    texture = other.texture;
    textureScale = other.textureScale;
    textureOffset = other.textureOffset;
    blend = other.blend;
    lit = other.lit;
    doubleSided = other.doubleSided;
    reflection = other.reflection;
    smoothness = other.smoothness;
    return *this;
}

}  // namespace engine
