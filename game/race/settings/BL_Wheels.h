#pragma once
// The wheel catalogue of the garage, in shop order (the index is the one stored per car as
// <car> + "SelectedWheel"). One authored instance, "BL_Assets/BL_Wheels", read-only at run time.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"

namespace engine {
class AssetReader;
}

namespace game {

class BL_Wheels {
public:
    struct Wheels {
        engine::TemplateRef wheel;  // the wheel model
        bool unlocked = false;      // owned on every car without a stored key
        int price = 0;

        friend bool operator==(const Wheels&, const Wheels&) = default;
    };

    std::vector<Wheels> wheels;

    friend bool operator==(const BL_Wheels&, const BL_Wheels&) = default;

    static constexpr std::string_view kAssetType = "BL_Wheels";
    static constexpr std::string_view kResourcePath = "BL_Assets/BL_Wheels";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static BL_Wheels* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    static std::shared_ptr<BL_Wheels> readAsset(engine::AssetReader& reader);
};

}  // namespace game
