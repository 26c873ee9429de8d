/*
 * Stores a terrain's layer weights in one flat array and looks them up by world position. resize
 * lays out the grid, setWeights fills single cells, and textureMix turns a position into a cell
 * and copies its weights. The static lookups find the scene's terrain and build on that, passing
 * on an empty result when there is no answer.
 */
#include "game/vehicle/TerrainSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

void TerrainSurface::resize(int width, int height, int layerCount) {
    mapWidth = std::max(width, 0);
    mapHeight = std::max(height, 0);
    layers = std::max(layerCount, 0);
    // Earlier weights are discarded, even when the dimensions stay the same.
    weights.assign(static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight) * static_cast<size_t>(layers), 0.0f);
    if (layers == 0) return;
    for (size_t cell = 0; cell < weights.size(); cell += static_cast<size_t>(layers)) weights[cell] = 1.0f;
}

void TerrainSurface::setWeights(int column, int row, const std::vector<float>& layerWeights) {
    if (column < 0 || row < 0 || column >= mapWidth || row >= mapHeight) return;
    // With mapWidth 4 and 3 layers, column 2 of row 1 starts at (1 * 4 + 2) * 3 = 18.
    const size_t base = (static_cast<size_t>(row) * static_cast<size_t>(mapWidth) + static_cast<size_t>(column)) *
                        static_cast<size_t>(layers);
    // Surplus weights are ignored; a short list leaves the remaining layers unchanged.
    for (size_t i = 0; i < layerWeights.size() && i < static_cast<size_t>(layers); ++i)
        weights[base + i] = layerWeights[i];
}

std::optional<std::vector<float>> TerrainSurface::textureMix(const glm::vec3& worldPos) const {
    const size_t cells = static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight);
    // The fields are public and can change without resize, so the array length is checked before
    // indexing by them.
    if (cells == 0 || layers <= 0 || weights.size() != cells * static_cast<size_t>(layers)) return std::nullopt;
    if (size.x <= 0.0f || size.z <= 0.0f) return std::nullopt;
    const glm::vec3 origin = transform().position();
    // For example, 30 m from the origin on a 100 m side with 50 cells gives 15, so column 15.
    const float u = (worldPos.x - origin.x) / size.x * static_cast<float>(mapWidth);
    const float v = (worldPos.z - origin.z) / size.z * static_cast<float>(mapHeight);
    // Tested before the casts, which cut towards zero and would turn -0.4 into cell 0.
    if (!(u >= 0.0f && v >= 0.0f)) return std::nullopt;  // also refuses NaN
    const int column = static_cast<int>(u);
    const int row = static_cast<int>(v);
    // A point exactly on the far edge gives u equal to mapWidth and counts as outside.
    if (column >= mapWidth || row >= mapHeight) return std::nullopt;
    const auto base = static_cast<std::ptrdiff_t>(
        (static_cast<size_t>(row) * static_cast<size_t>(mapWidth) + static_cast<size_t>(column)) *
        static_cast<size_t>(layers));
    return std::vector<float>(weights.begin() + base, weights.begin() + base + layers);
}

std::optional<std::vector<float>> TerrainSurface::GetTextureMix(engine::Scene& scene, const glm::vec3& worldPos) {
    const TerrainSurface* terrain = scene.findObjectOfType<TerrainSurface>();
    if (!terrain || !terrain->enabled()) return std::nullopt;
    return terrain->textureMix(worldPos);
}

std::optional<int> TerrainSurface::GetMainTexture(engine::Scene& scene, const glm::vec3& worldPos) {
    const auto mix = GetTextureMix(scene, worldPos);
    if (!mix || mix->empty()) return std::nullopt;
    int best = 0;
    // The strict comparison keeps the lower layer on a tie: 0.4, 0.4, 0.2 gives 0.
    for (size_t i = 1; i < mix->size(); ++i)
        if ((*mix)[i] > (*mix)[static_cast<size_t>(best)]) best = static_cast<int>(i);
    return best;
}

}  // namespace game
