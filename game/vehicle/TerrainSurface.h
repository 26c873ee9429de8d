#pragma once
// A terrain's texture-layer weights: a grid of cells laid over the rectangle from the
// object's position to position + size (x and z), each cell holding one weight per texture
// layer. A ground collider carries it next to its surface material; the wheels read the mix
// under them to pick a surface for terrain that mixes textures.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace game {

class TerrainSurface : public engine::ComponentT<TerrainSurface> {
public:
    glm::vec3 size{100.0f, 0.0f, 100.0f};  // m; x and z span the weight map
    int mapWidth = 0;                      // cells along x
    int mapHeight = 0;                     // cells along z
    int layers = 0;                        // texture layers per cell
    std::vector<float> weights;            // row-major: ((row * mapWidth) + column) * layers + layer

    // Sizes the map and fills every cell with weight 1 on layer 0.
    void resize(int width, int height, int layerCount);
    void setWeights(int column, int row, const std::vector<float>& layerWeights);

    // The layer weights of the cell under the world position on the scene's active terrain;
    // nothing without a terrain, without map data or outside the map.
    static std::optional<std::vector<float>> GetTextureMix(engine::Scene& scene, const glm::vec3& worldPos);
    // The first layer with the largest weight at that position, or nothing as above.
    static std::optional<int> GetMainTexture(engine::Scene& scene, const glm::vec3& worldPos);

    std::optional<std::vector<float>> textureMix(const glm::vec3& worldPos) const;
};

}  // namespace game
