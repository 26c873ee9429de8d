/*
 * Reads the wheel templates record by record from the asset and hands out one shared instance held
 * per type by the engine's asset registry.
 */
#include "game/vehicle/settings/VX_ChangableWheels.h"

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

VX_ChangableWheels* VX_ChangableWheels::Instance() {
    return engine::AssetInstance<VX_ChangableWheels>::get(kResourcePath);
}

void VX_ChangableWheels::ResetInstanceForTests() { engine::AssetInstance<VX_ChangableWheels>::resetForTests(); }

std::shared_ptr<VX_ChangableWheels> VX_ChangableWheels::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<VX_ChangableWheels>();
    // A record's position becomes its wheel number, so reordering the asset changes which model an
    // index picks.
    reader.records("wheels", a->wheels,
                   [](engine::AssetReader& entry, ChangableWheels& w) { entry.field("wheel", w.wheel); });
    return a;
}

}  // namespace game
