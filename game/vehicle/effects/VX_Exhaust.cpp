/*
 * Drives an exhaust's smoke, flame, light and popping sound from the car's state, once per frame.
 * Start finds or makes the pieces; update then shuts everything off while the engine is stopped,
 * or runs the smoke and, where there is one, the flame. The rules in the exhaust namespace decide
 * what should show, and this code applies the answers. Only flameTime carries a burst's progress
 * from one frame to the next.
 */
#include "game/vehicle/effects/VX_Exhaust.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/effects/ExhaustRules.h"

namespace game {

void VX_Exhaust::start() {
    const VX_Settings* settings = VXSettings();
    if (settings && settings->dontUseAnyParticleEffects) {
        engine().destroy(object());
        return;
    }
    carController = getComponentInParent<VX_CarControllerV3>(true);
    particle = getComponent<engine::ParticleSystem>();
    if (!carController || !particle) engine::log::error("VX_Exhaust '" + name() + "' needs a car and a smoke system");
    if (!flame) return;

    flameLight = flame->getComponentInChildren<engine::Light>(true);
    engine::ClipPtr firstPop;
    // May stay null; the source is made regardless, and Flame gives it a clip before playing.
    if (settings && !settings->exhaustFlameClips.empty()) firstPop = settings->exhaustFlameClips.front().get();
    flameSource = VX_CreateAudioSource::NewAudioSource(object(), kFlameSoundName, 10.0f, 25.0f, 1.0f, firstPop, false,
                                                       false, false);
    if (flameLight) {
        const bool vertexLit = !settings || settings->useLightsAsVertexLights;
        flameLight->renderMode = vertexLit ? engine::LightRenderMode::ForceVertex : engine::LightRenderMode::ForcePixel;
    }
}

void VX_Exhaust::update() {
    if (!carController || !particle) return;
    if (!carController->engineRunning) {
        particle->emission = false;
        FlamesOff();
        return;
    }
    Smoke();
    // An exhaust without a flame system only smokes.
    if (flame) Flame();
}

void VX_Exhaust::Smoke() {
    const exhaust::Smoke smoke = exhaust::smokeFor(carController->speed, carController->_gasInput());
    particle->emission = smoke.on;
    // The rate, speed and size keep their last values while the smoke is off.
    if (!smoke.on) return;
    emissionRate = smoke.rate;
    particle->rateOverTime = smoke.rate;
    particle->startSpeed = {smoke.startSpeed, smoke.startSpeed};
    const float size = smoke.startSize * smokeSizeScale;
    particle->startSize = {size, size};
}

void VX_Exhaust::Flame() {
    const VX_CarControllerV3& car = *carController;
    const float gas = car._gasInput();
    // Has to precede the flamesBurn test, which judges the burst by flameTime. Only burning frames
    // add to that time.
    if (exhaust::resetsBurst(gas)) flameTime = 0.0f;
    const exhaust::FlameInputs in{car.useExhaustFlame, car.engineRPM, gas, car._boostInput(), previewFlames};
    if (!exhaust::flamesBurn(in, flameTime)) {
        FlamesOff();
        return;
    }
    flameTime += time().deltaTime();
    flame->emission = true;
    flame->startColor = exhaust::boosting(in.boostInput) ? boostFlameColor : flameColor;
    if (flameLight) {
        const float pitch = flameSource ? flameSource->pitch() : 1.0f;
        // A new random factor each frame makes the light flicker: at pitch 1 the intensity lies
        // between 0.75 and 3.
        flameLight->setIntensity(pitch * 3.0f * engine().random().range(0.25f, 1.0f));
        flameLight->color = flame->startColor;
    }
    // A pop plays to its end before another is picked, so a long burst becomes a string of random
    // pops.
    if (!flameSource || flameSource->isPlaying()) return;
    const VX_Settings* settings = VXSettings();
    if (!settings || settings->exhaustFlameClips.empty()) return;
    const auto& clips = settings->exhaustFlameClips;
    const int pick = engine().random().range(0, static_cast<int>(clips.size()));
    flameSource->setClip(clips[static_cast<size_t>(pick)].get());
    if (flameSource->clip() && flameSource->isActiveAndEnabled()) flameSource->play();
}

// Runs on every frame without flames, so it must bear repeating; each piece is optional and the
// sound is stopped only if it is playing.
void VX_Exhaust::FlamesOff() {
    if (flame) flame->emission = false;
    if (flameLight) flameLight->setIntensity(0.0f);
    if (flameSource && flameSource->isPlaying()) flameSource->stop();
}

}  // namespace game
