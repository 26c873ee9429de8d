/*
 * Runs one lamp: start finds its light and optional companions and sets the lamp dark, and update
 * works out a target for its type and fades towards it. The targets come from the functions in the
 * lamps namespace, and the changes in intensity after start go through Lighting. Projector and
 * trail are updated before the fade, so the trail's length follows the intensity left by the
 * previous frame. Indicators also write back to the car, because its indicatorTimer is what keeps
 * them blinking together.
 */
#include "game/vehicle/lights/VX_Light.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/TrailRenderer.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/lights/LampRules.h"

namespace game {

engine::ClipPtr VX_Light::indicatorClip() const {
    const VX_Settings* s = VXSettings();
    return s ? s->indicatorClip.get() : nullptr;
}

void VX_Light::start() {
    carController = getComponentInParent<VX_CarControllerV3>(true);
    _light = getComponent<engine::Light>();
    trailRenderer = getComponent<engine::TrailRenderer>();
    if (!_light) {
        engine::log::error("VX_Light '" + name() + "' has no light on its object");
        setEnabled(false);
        return;
    }
    // Unlike a missing light this does not disable the lamp; update returns before the fade, so
    // the lamp simply stays at intensity 0.
    if (!carController) engine::log::error("VX_Light '" + name() + "' is not part of a car");
    // The lamp is dark through its intensity, not its enabled flag. Projectors and TrailRenderers
    // copy that flag, so they stay on while the lamp is dark.
    _light->setEnabled(true);
    _light->setIntensity(0.0f);

    const VX_Settings* settings = VXSettings();
    if (settings && settings->useLightProjectorForLightingEffect) SetUpProjector(*settings);
    // Missing settings mean vertex lighting here, but no projector above.
    const bool vertexLit = !settings || settings->useLightsAsVertexLights;
    if (vertexLit) {
        // Cheap lamps: lit per vertex and lighting no layer; the glass glow and the beam
        // projectors carry the look.
        _light->renderMode = engine::LightRenderMode::ForceVertex;
        _light->cullingMask = engine::LayerMask::none();
    } else {
        _light->renderMode = engine::LightRenderMode::ForcePixel;
    }
    if (lightType == LightType::Indicator) SetUpIndicatorSound();
}

void VX_Light::SetUpProjector(const VX_Settings& settings) {
    // An assigned projector wins, then one on this object, then a new one made from the settings'
    // template as a child of the lamp.
    if (!projector) projector = getComponent<engine::Projector>();
    if (!projector) {
        if (auto recipe = settings.projector.get()) {
            engine::SceneObject& made = scene().instantiate(*recipe, transform().position(), transform().rotation(),
                                                            &object());
            projector = made.getComponentInChildren<engine::Projector>(true);
        }
    }
    if (!projector) return;
    if (lightType != LightType::HeadLight) {
        // Lamps other than headlights throw their pattern 20 degrees down, facing ahead or behind
        // by their place along z: z = -2 gives a yaw of 180, and so does z = 0.
        const float yaw = transform().localPosition().z > 0.0f ? 0.0f : 180.0f;
        projector->transform().setLocalRotation(engine::math::euler(20.0f, yaw, 0.0f));
    }
    // A private copy, so changing this lamp's pattern material leaves other projectors that share
    // the original alone.
    if (projector->material) projector->material = std::make_shared<engine::Material>(*projector->material);
}

void VX_Light::SetUpIndicatorSound() {
    if (!carController) return;
    engine::SceneObject& car = carController->object();
    const std::string path = std::string(VX_CreateAudioSource::kContainerName) + "/" + kIndicatorSoundName;
    // A source already at this path under the car is reused, which lets several indicators share
    // one tick; a new one is made only when none is found.
    if (engine::Transform* found = car.transform().find(path))
        indicatorSound = found->object().getComponent<engine::AudioSource>();
    if (!indicatorSound)
        indicatorSound = VX_CreateAudioSource::NewAudioSource(car, kIndicatorSoundName, 1.0f, 3.0f, 1.0f,
                                                              indicatorClip(), false, false, false);
}

void VX_Light::Lighting(float input) {
    if (!_light) return;
    // At 60 frames per second and inertia 1 a lamp going from 0 to 1 reads 0.33, then 0.56. A
    // frame of 0.05 s or more reaches the target at once.
    _light->setIntensity(lamps::fadeIntensity(_light->intensity(), input, time().deltaTime(), inertia));
}

void VX_Light::Lighting(float input, float range, float spotAngle) {
    Lighting(input);
    if (!_light) return;
    _light->setRange(range);
    _light->setSpotAngle(spotAngle);
}

void VX_Light::Projectors() {
    if (projector && _light) projector->setEnabled(_light->enabled());
}

void VX_Light::TrailRenderers() {
    if (!trailRenderer || !_light) return;
    trailRenderer->setEnabled(_light->enabled());
    // The trail lasts up to 0.1 s, in proportion to the light: intensity 0.6 gives 0.06 s.
    trailRenderer->time = engine::math::lerp(0.0f, 0.1f, _light->intensity());
}

void VX_Light::update() {
    const VX_Settings* settings = VXSettings();
    if (settings && settings->useLightProjectorForLightingEffect) Projectors();
    TrailRenderers();
    if (!carController) return;
    const VX_CarControllerV3& car = *carController;
    switch (lightType) {
        case LightType::HeadLight: HeadLight(); break;
        case LightType::BrakeLight: Lighting(lamps::brakeLightTarget(car._brakeInput(), car.lowBeamHeadLightsOn)); break;
        case LightType::ReverseLight: Lighting(lamps::reverseLightTarget(car.direction)); break;
        case LightType::Indicator:
            indicatorsOn = car.indicatorsOn;
            Indicators();
            break;
    }
}

void VX_Light::HeadLight() {
    const lamps::HeadlightBeam beam =
        lamps::headlightBeam(carController->lowBeamHeadLightsOn, carController->highBeamHeadLightsOn);
    // With both beams off, range and cone keep their last values, so the beam fades out in its old
    // shape rather than collapsing first.
    if (!beam.aim) {
        Lighting(beam.intensity);
        return;
    }
    Lighting(beam.intensity, beam.range, beam.spotAngle);
    // Replaces the lamp's whole local rotation: 10 degrees down for the low beam, 0 for the high
    // beam, with no yaw or roll.
    transform().setLocalRotation(engine::math::euler(beam.pitch, 0.0f, 0.0f));
}

void VX_Light::Indicators() {
    if (!carController) return;
    VX_CarControllerV3& car = *carController;
    if (indicatorsOn == IndicatorsOn::Off) {
        Lighting(0.0f);
        // Holding the timer at 0 makes the next use of the switch begin with the lit half and its
        // tick.
        car.indicatorTimer = 0.0f;
        return;
    }
    // A lamp on the other side goes dark without touching the timer, which the blinking side still
    // needs.
    if (!lamps::indicatorBlinks(indicatorsOn, transform().localPosition().x)) {
        Lighting(0.0f);
        return;
    }
    const bool playing = indicatorSound && indicatorSound->isPlaying();
    // A timer of 0.03 lights the lamp and asks for a tick if none is playing; 0.7 darkens it; 1.02
    // asks for a restart and lights it as at 0.
    const lamps::BlinkStep step = lamps::blinkStep(car.indicatorTimer, playing);
    Lighting(step.target);
    // No null check is needed, since stopTick is set only when the sound was found playing above.
    if (step.stopTick) indicatorSound->stop();
    if (step.playTick && indicatorSound && indicatorSound->clip() && indicatorSound->isActiveAndEnabled())
        indicatorSound->play();
    if (step.resetTimer) car.indicatorTimer = 0.0f;
}

}  // namespace game
