/*
 * Turns the stored switches into live render state. awake first fills in missing keys and finds
 * the bloom and flare objects, then calls Check, which reads each key back and applies it. Check
 * re-reads the store on each call, but it works through the handles awake filled and skips an
 * empty one.
 */
#include "game/garage/BL_ImageEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Quality.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/Prefs.h"

namespace game {

void BL_ImageEffects::awake() {
    engine::SettingsStore& prefs = Prefs(engine());
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    const auto createMissing = [&prefs](const char* key, bool def) {
        if (!prefs.hasKey(key)) prefs.setInt(key, def ? 1 : 0);
    };
    // Without properties the default is false, so a missing key is stored as 0.
    createMissing("LensFlare", props && props->_defaultFlares);
    createMissing("Bloom", props && props->_defaultBloom);
    createMissing("HQLights", props && props->_defaultHQLights);

    bloom = getComponent<engine::BloomEffect>();
    flareLayer = scene().findObjectOfType<engine::FlareLayer>(true);
    Check();
}

void BL_ImageEffects::Check() {
    const engine::SettingsStore& prefs = Prefs(engine());
    if (engine::BloomEffect* effect = bloom.get()) {
        // A missing key reads as -1, which fails both tests below and leaves the effect as it is.
        const int on = prefs.getInt("Bloom", -1);
        if (on == 0 || on == 1) effect->setEnabled(on == 1);
    }
    if (engine::FlareLayer* layer = flareLayer.get()) {
        const int on = prefs.getInt("LensFlare", -1);
        if (on == 0 || on == 1) layer->setEnabled(on == 1);
    }
    const int lights = prefs.getInt("HQLights", -1);
    if (lights == 0 || lights == 1)
        engine().service<engine::Quality>().setPixelLightCount(lights == 1 ? kHighQualityPixelLights : 0);
}

}  // namespace game
