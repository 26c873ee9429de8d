/*
 * Loads the friction table and the terrain layer mapping into one shared instance, and refuses a
 * mapping that points outside the table. The mapping is checked last, once the final number of
 * friction entries is known. Failures are recorded in the reader, and the object is returned
 * either way.
 */
#include "game/vehicle/settings/VX_GroundMaterials.h"

#include <string>

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

VX_GroundMaterials* VX_GroundMaterials::Instance() {
    return engine::AssetInstance<VX_GroundMaterials>::get(kResourcePath);
}

void VX_GroundMaterials::ResetInstanceForTests() { engine::AssetInstance<VX_GroundMaterials>::resetForTests(); }

std::shared_ptr<VX_GroundMaterials> VX_GroundMaterials::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<VX_GroundMaterials>();
    reader.records("frictions", a->frictions, [](engine::AssetReader& entry, GroundMaterialFrictions& f) {
        entry.field("groundMaterial", f.groundMaterial);
        entry.field("forwardStiffness", f.forwardStiffness);
        entry.field("sidewaysStiffness", f.sidewaysStiffness);
        entry.field("slip", f.slip);
        entry.field("damp", f.damp);
        entry.field("groundParticles", f.groundParticles);
        entry.field("groundSound", f.groundSound);
    });
    reader.field("useTerrainSplatMapForGroundFrictions", a->useTerrainSplatMapForGroundFrictions);
    reader.field("terrainPhysicMaterial", a->terrainPhysicMaterial);
    reader.field("terrainSplatMapIndex", a->terrainSplatMapIndex);
    // After a failed read the table may be incomplete, so a range error on top of it would
    // mislead.
    if (reader.failed()) return a;
    for (size_t i = 0; i < a->terrainSplatMapIndex.size(); ++i) {
        const int index = a->terrainSplatMapIndex[i];
        // With 3 entries, 0 to 2 pass while -1 and 3 are refused; with an empty table every index
        // is refused.
        if (index < 0 || static_cast<size_t>(index) >= a->frictions.size()) {
            reader.fail("terrainSplatMapIndex[" + std::to_string(i) + "]",
                        "entry " + std::to_string(index) + " is not in frictions (" +
                            std::to_string(a->frictions.size()) + " entries)");
            // Only the first bad index is reported.
            break;
        }
    }
    return a;
}

}  // namespace game
