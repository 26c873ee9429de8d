#pragma once
// The sound model: the listener's master volume and global pause, the current
// listener, and the mix - what a renderer would play this frame.
//
// Nothing here produces samples. A backend reads mix() once per frame (after the frame's
// updates) and makes its voices match: gains already include the master volume and the
// distance attenuation, so the backend renders with its own distance model switched off
// and uses positions only for panning.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource;
class AudioListener;

// The high-pass filter a voice passes through.
struct HighPassSettings {
    float cutoffFrequency = 5000.0f;  // Hz
    float resonanceQ = 1.0f;
};

// One sound being heard: a source's clip, or one of its overlapping one-shots.
struct Voice {
    // Stable for as long as this sound plays; a new play() or one-shot gets a new id,
    // so a backend can keep one hardware voice per id and seek it when the id is new.
    uint64_t id = 0;
    const AudioSource* source = nullptr;  // valid until the next frame's end
    ClipPtr clip;
    // Volume x one-shot scale x master volume (unless ignored) x blended distance gain, 0..1.
    float gain = 1.0f;
    float pitch = 1.0f;
    glm::vec3 position{0.0f};  // world position of the source's object
    bool spatial = false;       // spatialBlend > 0: pan from position; otherwise play centred
    float spatialBlend = 0.0f;
    float dopplerLevel = 1.0f;
    int priority = 128;  // 0 is the most important
    double time = 0.0;   // seconds into the clip
    bool loop = false;
    bool oneShot = false;
    std::optional<HighPassSettings> highPass;
};

// Where the current listener hears from.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// OpenAL's clamped inverse distance model with rolloff 1, reference distance minDistance
// and the given maximum: min / (min + (clamp(d, min, max) - min)). As in OpenAL, a
// reference distance of 0 (or less) and a maximum below the reference give 1.
float inverseDistanceClamped(float distance, float minDistance, float maxDistance);

class AudioSystem {
public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The listener's volume, 0..1. NaN is refused and other values are clamped, each
    // with one log line; returns whether the value was taken as given.
    float masterVolume() const { return masterVolume_; }
    bool setMasterVolume(float volume);

    // While paused, sources that do not ignore the pause neither advance nor sound.
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // The most recently enabled listener that is still enabled, or none.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    std::optional<ListenerPose> listenerPose() const;

    // Every source that is playing and could be heard right now, most important first
    // (by priority, then in the order the sources were enabled). Muted, paused, silent
    // (gain 0) and frozen (pitch 0) sounds are left out, and without a listener nothing
    // is heard at all.
    std::vector<Voice> mix() const;

    // Enabled sources known to the model, playing or not.
    size_t sourceCount() const { return sources_.size(); }

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);

    float masterVolume_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;      // enabled sources, in enable order
    std::vector<AudioListener*> listeners_;  // enabled listeners, in enable order
    mutable bool warnedNoListener_ = false;
};

}  // namespace engine
