/*
 * Loads the wheel catalogue the same way as the car catalogue, with the shared instance fetched by
 * path and its entries filled in by readAsset().
 */
#include "game/race/settings/BL_Wheels.h"

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

BL_Wheels* BL_Wheels::Instance() { return engine::AssetInstance<BL_Wheels>::get(kResourcePath); }

void BL_Wheels::ResetInstanceForTests() { engine::AssetInstance<BL_Wheels>::resetForTests(); }

std::shared_ptr<BL_Wheels> BL_Wheels::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<BL_Wheels>();
    // Fields absent from an entry keep their defaults, so a wheel authored without a price costs 0
    // and one without the unlocked flag starts locked.
    reader.records("wheels", a->wheels, [](engine::AssetReader& entry, Wheels& w) {
        entry.field("wheel", w.wheel);
        entry.field("unlocked", w.unlocked);
        entry.field("price", w.price);
    });
    return a;
}

}  // namespace game
