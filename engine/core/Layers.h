#pragma once
// The 32 named layers and layer masks. The names are project-wide configuration
// (set once by the content at start-up); an object carries a layer number 0..31.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask none() { return {0}; }
    static constexpr LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    // The mask of the named layers; unknown names add nothing.
    static LayerMask fromNames(std::initializer_list<std::string_view> names);

    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

namespace layers {
constexpr int kCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
// Name of a layer ("" when unnamed or out of range).
const std::string& name(int layer);
// Layer number of a name, or -1.
int fromName(std::string_view name);
void setName(int layer, std::string name);
}  // namespace layers

}  // namespace engine
