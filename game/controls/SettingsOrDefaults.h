#pragma once
// The vehicle settings the touch controls and the dashboard read: the shared asset, or
// the documented defaults while it is missing (a scene built without content), so a
// control without its settings behaves as a freshly authored one instead of failing.
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

inline const VX_Settings& SettingsOrDefaults(const CachedAsset<VX_Settings>& cached) {
    static const VX_Settings defaults;
    const VX_Settings* s = cached.get();
    return s ? *s : defaults;
}

}  // namespace game
