/*
 * Keeps the AudioSystem's list of enabled listeners in step with this component being enabled and
 * disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::onEnable() { engine().service<AudioSystem>().add(*this); }

void AudioListener::onDisable() {
    if (AudioSystem* system = engine().findService<AudioSystem>()) system->remove(*this);
}

}  // namespace engine
