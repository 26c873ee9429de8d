#pragma once
// The interchangeable wheel models, by wheel number (the index used when wheels are swapped by
// index). One authored instance, "VXAssets/VX_ChangableWheels", read-only at run time.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"

namespace engine {
class AssetReader;
}

namespace game {

class VX_ChangableWheels {
public:
    struct ChangableWheels {
        engine::TemplateRef wheel;

        friend bool operator==(const ChangableWheels&, const ChangableWheels&) = default;
    };

    std::vector<ChangableWheels> wheels;

    friend bool operator==(const VX_ChangableWheels&, const VX_ChangableWheels&) = default;

    static constexpr std::string_view kAssetType = "VX_ChangableWheels";
    static constexpr std::string_view kResourcePath = "VXAssets/VX_ChangableWheels";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static VX_ChangableWheels* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    static std::shared_ptr<VX_ChangableWheels> readAsset(engine::AssetReader& reader);
};

}  // namespace game
