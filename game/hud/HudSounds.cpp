/*
 * Creates or finds the audio sources for interface clips. Both public players look up the clip's
 * samples first and give up without them, then share one helper that builds the source and
 * detaches it from the listener's pause and volume.
 */
#include "game/hud/HudSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/vehicle/VX_CreateAudioSource.h"

namespace game::hud {
namespace {

engine::AudioSource* makeSource(engine::SceneObject& owner, const engine::ClipRef& clip, engine::ClipPtr samples,
                                bool loop, bool playNow) {
    engine::AudioSource* source =
        VX_CreateAudioSource::NewAudioSource(owner, clip.name, 0.0f, 0.0f, 1.0f, std::move(samples), loop, playNow, true);
    source->ignoreListenerPause = true;
    source->ignoreListenerVolume = true;
    return source;
}

}  // namespace

engine::AudioSource* playOneShot(engine::SceneObject& owner, const engine::ClipRef& clip) {
    engine::ClipPtr samples = clip.get();
    if (!samples) return nullptr;
    return makeSource(owner, clip, std::move(samples), false, true);
}

engine::AudioSource* sharedSource(engine::SceneObject& fallbackOwner, const engine::ClipRef& clip, bool loop,
                                  bool playNow) {
    engine::ClipPtr samples = clip.get();
    if (!samples) return nullptr;
    engine::Scene& scene = fallbackOwner.scene();
    // An existing source is returned as it stands: loop and playNow are not applied to it, so a
    // caller that needs it playing has to see to that itself.
    if (engine::SceneObject* named = scene.find(clip.name))
        if (auto* existing = named->getComponent<engine::AudioSource>()) return existing;
    // The camera's object is preferred as owner; the fallback also supplies the scene to search.
    engine::SceneObject* camera = mainCameraObject(scene);
    return makeSource(camera ? *camera : fallbackOwner, clip, std::move(samples), loop, playNow);
}

engine::SceneObject* mainCameraObject(engine::Scene& scene) {
    engine::Camera* camera = engine::Camera::main(scene.engine());
    return camera ? &camera->object() : nullptr;
}

}  // namespace game::hud
