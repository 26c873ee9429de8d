#pragma once
// Test helpers for the six settings assets: forget their cached instances on entry and exit so
// each test loads from the root it chose, and name layer 8 "TrafficCars" as the content does
// at start-up (the game properties name the traffic layer, resolved when they load).
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/BL_PlayerCars.h"
#include "game/race/settings/BL_Wheels.h"
#include "game/vehicle/settings/VX_ChangableWheels.h"
#include "game/vehicle/settings/VX_GroundMaterials.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace testsupport {

inline constexpr int kTrafficLayer = 8;

// The names of a list of asset references, for comparing against expected content.
template <class Ref>
std::vector<std::string> names(const std::vector<Ref>& refs) {
    std::vector<std::string> out;
    for (const Ref& r : refs) out.push_back(r.name);
    return out;
}

inline void resetSettingsAssets() {
    game::BL_BrisklaneProperties::ResetInstanceForTests();
    game::BL_PlayerCars::ResetInstanceForTests();
    game::BL_Wheels::ResetInstanceForTests();
    game::VX_Settings::ResetInstanceForTests();
    game::VX_GroundMaterials::ResetInstanceForTests();
    game::VX_ChangableWheels::ResetInstanceForTests();
}

class FreshSettingsAssets {
public:
    // nameTrafficLayer false: layer 8 has no name while the object lives, as before the content
    // registers its layers (other tests may have registered them for the whole process).
    explicit FreshSettingsAssets(bool nameTrafficLayer = true) : savedName_(engine::layers::name(kTrafficLayer)) {
        resetSettingsAssets();
        engine::layers::setName(kTrafficLayer, nameTrafficLayer ? "TrafficCars" : "");
    }
    ~FreshSettingsAssets() {
        resetSettingsAssets();
        engine::layers::setName(kTrafficLayer, savedName_);
    }
    FreshSettingsAssets(const FreshSettingsAssets&) = delete;
    FreshSettingsAssets& operator=(const FreshSettingsAssets&) = delete;

private:
    std::string savedName_;
};

}  // namespace testsupport
