/*
 * Advances a blink clock in fixed steps while the player handler reports the bomb as triggered, at
 * a rate that rises as the charge falls. The clock's first half lights the lamp, and its wrap at 1
 * restarts the tick sound. Nothing happens until start has found a handler among the parents.
 */
#include "game/race/bomb/BL_Bomb.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/vehicle/VX_CreateAudioSource.h"

namespace game {

engine::ClipPtr BL_Bomb::bombTimerAudioClip() const {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    return props ? props->bombTimerAudioClip.get() : nullptr;
}

// A charge of 50 gives 3 cycles per second, halfway between the two ends.
float BL_Bomb::TickRate(float bombHealth) { return engine::math::lerp(5.0f, 1.0f, bombHealth / 100.0f); }

void BL_Bomb::start() {
    handler = getComponentInParent<BL_PlayerHandler>(true);
    bombTimerAudioSource = VX_CreateAudioSource::NewAudioSource(object(), kAudioSourceName, 5.0f, 50.0f, 0.25f,
                                                                bombTimerAudioClip(), false, false, false);
    bombLight = getComponentInChildren<engine::Light>(true);
    if (engine::Light* lamp = bombLight.get()) {
        lamp->setEnabled(true);
        lamp->setIntensity(0.0f);
    }
}

void BL_Bomb::fixedUpdate() {
    const BL_PlayerHandler* player = handler.get();
    if (!player || !player->bombTriggered) return;
    const float dt = time().deltaTime();
    signalTimer += dt * TickRate(player->bombHealth);
    if (engine::Light* lamp = bombLight.get()) {
        // Lit for the first half of the cycle. The fade covers dt * 50 of the remaining
        // difference, so a 0.02 s step reaches the goal at once.
        const float goal = signalTimer < 0.5f ? 1.0f : 0.0f;
        lamp->setIntensity(engine::math::lerp(lamp->intensity(), goal, dt * 50.0f));
    }
    if (signalTimer >= 1.0f) {
        // The overshoot past 1 is dropped, so each cycle lasts a whole number of fixed steps.
        signalTimer = 0.0f;
        if (engine::AudioSource* tick = bombTimerAudioSource.get(); tick && tick->clip()) {
            tick->stop();
            tick->play();
        }
    }
}

}  // namespace game
