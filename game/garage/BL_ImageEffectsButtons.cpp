/*
 * Each switch works on its stored integer alone: start creates a missing key, OnClick flips it and
 * isOn reads it.
 */
#include "game/garage/BL_ImageEffectsButtons.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/garage/BL_ImageEffects.h"
#include "game/race/settings/Prefs.h"

namespace game {

void BL_ImageEffectsSwitch::start() {
    imageEffects = scene().findObjectOfType<BL_ImageEffects>(true);
    sprite = getComponent<engine::ui::Button>();
    engine::SettingsStore& prefs = Prefs(engine());
    if (!prefs.hasKey(key_)) prefs.setInt(key_, default_);
}

void BL_ImageEffectsSwitch::OnClick() {
    engine::SettingsStore& prefs = Prefs(engine());
    const int stored = prefs.getInt(key_, -1);
    // 1 - stored turns 0 into 1 and 1 into 0; a missing key reads as -1 and is not created here.
    if (stored == 0 || stored == 1) prefs.setInt(key_, 1 - stored);
}

bool BL_ImageEffectsSwitch::isOn() const { return Prefs(engine()).getInt(key_, 0) == 1; }

}  // namespace game
