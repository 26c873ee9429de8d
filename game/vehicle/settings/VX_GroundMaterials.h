#pragma once
// Wheel friction and effects per ground surface, matched by the surface material's name, and
// the optional mapping of terrain texture layers onto those entries. One authored instance,
// "VXAssets/VX_GroundMaterials", read-only at run time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"

namespace engine {
class AssetReader;
}

namespace game {

class VX_GroundMaterials {
public:
    struct GroundMaterialFrictions {
        std::string groundMaterial;  // name of the physics surface material this entry applies to
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;  // before the traction helper's factor
        float slip = 0.25f;              // sideways or forward slip beyond this starts the ground particles
        float damp = 1.0f;               // wheel damping rate
        engine::TemplateRef groundParticles;
        engine::ClipRef groundSound;

        friend bool operator==(const GroundMaterialFrictions&, const GroundMaterialFrictions&) = default;
    };

    std::vector<GroundMaterialFrictions> frictions;
    bool useTerrainSplatMapForGroundFrictions = false;
    std::string terrainPhysicMaterial;      // name of the surface material that identifies terrain
    std::vector<int> terrainSplatMapIndex;  // per terrain texture layer: an index into frictions

    friend bool operator==(const VX_GroundMaterials&, const VX_GroundMaterials&) = default;

    static constexpr std::string_view kAssetType = "VX_GroundMaterials";
    static constexpr std::string_view kResourcePath = "VXAssets/VX_GroundMaterials";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static VX_GroundMaterials* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    // Refuses a terrainSplatMapIndex entry outside frictions, which the wheels would index blindly.
    static std::shared_ptr<VX_GroundMaterials> readAsset(engine::AssetReader& reader);
};

}  // namespace game
