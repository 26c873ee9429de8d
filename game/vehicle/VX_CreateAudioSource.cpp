#include "game/vehicle/VX_CreateAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {

// go's direct child holding its sources, skipping `except` (the new source's object,
// which may carry the same name) and a container already on its way out.
engine::SceneObject* findContainer(engine::SceneObject& go, const engine::SceneObject& except) {
    for (engine::Transform* child : go.transform().children()) {
        engine::SceneObject& o = child->object();
        if (&o != &except && !o.destroyPending() && o.name() == VX_CreateAudioSource::kContainerName) return &o;
    }
    return nullptr;
}

}  // namespace

engine::AudioSource* VX_CreateAudioSource::NewAudioSource(engine::SceneObject& go, const std::string& audioName,
                                                          float minDistance, float maxDistance, float volume,
                                                          engine::ClipPtr audioClip, bool loop, bool playNow,
                                                          bool destroyAfterFinished) {
    engine::Scene& scene = go.scene();
    // A child with no local offset sits exactly at go's position and rotation.
    engine::SceneObject& object = scene.createObject(audioName, &go);
    auto& source = object.addComponent<engine::AudioSource>();

    source.setPriority(1);
    source.setMinDistance(minDistance);
    source.setMaxDistance(maxDistance);
    source.setVolume(volume);
    source.setClip(audioClip);
    source.loop = loop;
    source.setDopplerLevel(0.5f);
    source.setSpatialBlend(minDistance == 0.0f && maxDistance == 0.0f ? 0.0f : 1.0f);

    source.playOnAwake = playNow;
    // On an inactive owner playOnAwake starts it when the owner is activated.
    if (playNow && audioClip && source.isActiveAndEnabled()) source.play();

    if (destroyAfterFinished) go.engine().destroy(object, audioClip ? audioClip->length() : 0.0f);

    engine::SceneObject* container = findContainer(go, object);
    if (!container) container = &scene.createObject(kContainerName, &go);
    object.transform().setParent(&container->transform(), true);
    return &source;
}

void VX_CreateAudioSource::NewHighPassFilter(engine::AudioSource* source, float freq, int level) {
    if (!source) return;
    auto& filter = source->object().addComponent<engine::HighPassFilter>();
    filter.setCutoffFrequency(freq);
    filter.setResonanceQ(static_cast<float>(level));
}

}  // namespace game
