#pragma once
// The vehicle settings a controller works with: the shared asset, or a default-constructed
// one while the asset is missing (a showroom or test scene without content), so a car
// without its settings drives with the documented defaults instead of failing.
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

inline const VX_Settings& SettingsOrDefault(const VX_CarControllerV3& car) {
    static const VX_Settings defaults;
    const VX_Settings* s = car.VXSettings();
    return s ? *s : defaults;
}

}  // namespace game
