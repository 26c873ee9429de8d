/*
 * Holds the process-wide layer names in one table, which name, fromName and setName share and
 * LayerMask::fromNames reads through fromName.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, layers::kCount>& table() {
    static std::array<std::string, layers::kCount> names = [] {
        std::array<std::string, layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

LayerMask LayerMask::fromNames(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // An unknown name yields -1, for which of() returns no bits.
    for (std::string_view n : names) m = m | of(layers::fromName(n));
    return m;
}

namespace layers {
const std::string& name(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? table()[static_cast<size_t>(layer)] : empty;
}

int fromName(std::string_view n) {
    // Unnamed layers hold empty strings, so without this check "" would match layer 3 in the
    // initial table.
    if (n.empty()) return -1;
    // With duplicate names the lowest layer wins.
    for (int i = 0; i < kCount; ++i)
        if (table()[static_cast<size_t>(i)] == n) return i;
    return -1;
}

void setName(int layer, std::string n) {
    if (layer >= 0 && layer < kCount) table()[static_cast<size_t>(layer)] = std::move(n);
}
}  // namespace layers

}  // namespace engine
