#pragma once
// The car catalogue of the garage: the cars on sale in showroom order (the index is the one
// stored as "SelectedPlayerCarIndex") and the car driven in bomb mode. One authored instance,
// "BL_Assets/BL_PlayerCars", read-only at run time.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"

namespace engine {
class AssetReader;
}

namespace game {

class BL_PlayerCars {
public:
    struct Cars {
        engine::TemplateRef playerCar;  // the drivable car
        float maxSpeed = 200.0f;        // rated figures for display; nothing in the game reads them
        float maxHandling = 4.0f;
        float maxBraking = 4.0f;
        bool unlocked = false;  // owned from the start
        int price = 25000;      // purchase price in currency

        friend bool operator==(const Cars&, const Cars&) = default;
    };

    engine::TemplateRef bombedVehicleForBombMode;  // driven in bomb mode whatever car is selected
    std::vector<Cars> cars;

    friend bool operator==(const BL_PlayerCars&, const BL_PlayerCars&) = default;

    static constexpr std::string_view kAssetType = "BL_PlayerCars";
    static constexpr std::string_view kResourcePath = "BL_Assets/BL_PlayerCars";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static BL_PlayerCars* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    static std::shared_ptr<BL_PlayerCars> readAsset(engine::AssetReader& reader);
};

}  // namespace game
