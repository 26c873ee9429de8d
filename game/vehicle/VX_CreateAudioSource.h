#pragma once
// The one place the game makes sound sources at run time. Each source gets a small
// object of its own, placed on its owner and gathered under the owner's direct child
// "All Audio Sources" (made once per owner, at the owner's origin, and reused).
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
class SceneObject;
class AudioSource;
}  // namespace engine

namespace game {

class VX_CreateAudioSource {
public:
    static constexpr const char* kContainerName = "All Audio Sources";

    VX_CreateAudioSource() = delete;

    // A new object named audioName under go's "All Audio Sources", at go's position and
    // rotation, carrying a source with priority 1, these distances, volume, clip and loop
    // flag, Doppler level 0.5, and plain (non-positional) sound when both distances are 0.
    // playNow starts it at once (or when go becomes active) and marks it to play when
    // enabled; otherwise it waits for play(). destroyAfterFinished destroys the object
    // once the clip's length has passed in scaled time, or at the end of this frame
    // without a clip; the timer does not follow pitch, pauses or a later play().
    static engine::AudioSource* NewAudioSource(engine::SceneObject& go, const std::string& audioName,
                                               float minDistance, float maxDistance, float volume,
                                               engine::ClipPtr audioClip, bool loop, bool playNow,
                                               bool destroyAfterFinished);

    // Adds a high-pass filter with this cut-off (Hz) and resonance to the source's object;
    // does nothing without a source.
    static void NewHighPassFilter(engine::AudioSource* source, float freq, int level);
};

}  // namespace game
