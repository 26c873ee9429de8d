#pragma once
// The bomb on the bomb-mode car. Once the player's bomb is armed it blinks its lamp and
// ticks, one cycle per second with a full charge and up to five when empty; the charge
// and the explosion are the player handler's.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Light;
class AudioSource;
}  // namespace engine

namespace game {

class BL_PlayerHandler;

class BL_Bomb : public engine::ComponentT<BL_Bomb> {
public:
    static constexpr const char* kAudioSourceName = "Bomb Timer AudioSource";

    engine::Handle<BL_PlayerHandler> handler;  // found at start in the parents
    engine::Handle<engine::Light> bombLight;   // the first light among the children
    float signalTimer = 0.0f;                  // blink clock, 0..1
    engine::Handle<engine::AudioSource> bombTimerAudioSource;

    // The tick sound of the game properties, or none.
    engine::ClipPtr bombTimerAudioClip() const;
    // Blink cycles per second for a charge of 0..100.
    static float TickRate(float bombHealth);

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
