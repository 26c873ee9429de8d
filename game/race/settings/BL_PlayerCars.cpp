/*
 * Loads the car catalogue through the asset system: Instance() requests the object at
 * kResourcePath, and readAsset() builds a new one from the reader, field by field.
 */
#include "game/race/settings/BL_PlayerCars.h"

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

BL_PlayerCars* BL_PlayerCars::Instance() { return engine::AssetInstance<BL_PlayerCars>::get(kResourcePath); }

void BL_PlayerCars::ResetInstanceForTests() { engine::AssetInstance<BL_PlayerCars>::resetForTests(); }

std::shared_ptr<BL_PlayerCars> BL_PlayerCars::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<BL_PlayerCars>();
    reader.field("bombedVehicleForBombMode", a->bombedVehicleForBombMode);
    // The quoted names are the keys of the authored data, so renaming one here cuts its field off
    // from existing content. A field absent from an entry keeps the struct's default, such as a
    // price of 25000.
    reader.records("cars", a->cars, [](engine::AssetReader& entry, Cars& car) {
        entry.field("playerCar", car.playerCar);
        entry.field("maxSpeed", car.maxSpeed);
        entry.field("maxHandling", car.maxHandling);
        entry.field("maxBraking", car.maxBraking);
        entry.field("unlocked", car.unlocked);
        entry.field("price", car.price);
    });
    return a;
}

}  // namespace game
