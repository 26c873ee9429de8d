/*
 * Holds one table for the whole process, with a row of bits per layer: bit b of row a says whether
 * a and b collide. Writers set both mirrored bits, so readers need just one row. Layers are
 * range-checked before they index or shift, and a version counter lets callers notice changes by
 * polling.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {
struct Matrix {
    std::array<std::uint32_t, layers::kCount> rows;
    std::uint64_t version = 0;
    Matrix() { rows.fill(0xFFFFFFFFu); }
};
Matrix& matrix() {
    static Matrix m;
    return m;
}
bool valid(int layer) { return layer >= 0 && layer < layers::kCount; }
}  // namespace

void setLayerCollision(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) {
        log::error("Layer collision " + std::to_string(a) + "/" + std::to_string(b) + " refused: layers are 0..31");
        return;
    }
    Matrix& m = matrix();
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    // The old rows are kept so that a call which changes nothing leaves the version alone and
    // causes no re-filtering.
    const std::uint32_t beforeA = m.rows[ua], beforeB = m.rows[ub];
    if (collide) {
        m.rows[ua] |= 1u << b;
        m.rows[ub] |= 1u << a;
    } else {
        // For layers 1 and 3 this clears bit 3 of row 1 and bit 1 of row 3.
        m.rows[ua] &= ~(1u << b);
        m.rows[ub] &= ~(1u << a);
    }
    if (m.rows[ua] != beforeA || m.rows[ub] != beforeB) ++m.version;
}

bool layersCollide(int a, int b) {
    if (!valid(a) || !valid(b)) return false;
    return (matrix().rows[static_cast<size_t>(a)] >> b) & 1u;
}

LayerMask collisionMask(int layer) {
    if (!valid(layer)) return LayerMask::none();
    return {matrix().rows[static_cast<size_t>(layer)]};
}

void resetLayerCollisions() {
    matrix().rows.fill(0xFFFFFFFFu);
    // Bumped even if the table was already full.
    ++matrix().version;
}

std::uint64_t layerMatrixVersion() { return matrix().version; }

}  // namespace engine::physics
