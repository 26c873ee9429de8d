#pragma once
// A sound source: plays a clip from its object's position, plus any number of
// overlapping one-shots, and tells the AudioSystem what it is playing.
//
// Playback runs on real time: every frame it advances by the unscaled frame time x pitch,
// so a time scale of 0 does not stop it; the listener's global pause does (unless
// ignoreListenerPause). A non-looping clip stops at its end and rewinds to 0; a looping
// one wraps. Disabling the component or deactivating its object stops everything it
// plays; enabling it again starts the clip only when playOnAwake is set.
//
// Numeric settings go through setters that refuse NaN (and other impossible values)
// and clamp to their range, each with one log line; a setter returns whether it took
// the value as given. Flags are plain fields.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // A copy keeps the settings; it plays nothing until played (or enabled with playOnAwake).
    AudioSource(const AudioSource& other);

    bool loop = false;
    bool playOnAwake = true;  // start the clip whenever the component becomes enabled
    bool mute = false;        // keeps playing, unheard
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;

    const ClipPtr& clip() const { return clip_; }
    // Changing to another clip stops the current one (one-shots carry on).
    void setClip(ClipPtr clip);

    float volume() const { return volume_; }
    bool setVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    bool setPitch(float pitch);  // finite, >= 0; 1 is the clip's own speed
    float minDistance() const { return minDistance_; }
    bool setMinDistance(float distance);  // finite, >= 0
    float maxDistance() const { return maxDistance_; }
    bool setMaxDistance(float distance);  // >= 0 (infinity: no limit)
    float spatialBlend() const { return spatialBlend_; }
    bool setSpatialBlend(float blend);  // 0 plain .. 1 fully positional
    float dopplerLevel() const { return dopplerLevel_; }
    bool setDopplerLevel(float level);  // 0..5
    int priority() const { return priority_; }
    bool setPriority(int priority);  // 0 (most important) .. 256

    // Starts the clip: from the beginning when it is playing or paused, otherwise from
    // time(). Refused with a log line while the component is not active and enabled or
    // without a playable clip (one with no samples).
    void play();
    // Stops the clip and every one-shot and rewinds to 0.
    void stop();
    // Holds the clip and the one-shots where they are; unPause carries on from there.
    void pause();
    void unPause();
    // Plays clip once over whatever else this source plays, at volume x volumeScale
    // (0..1), with this source's pitch and placement. Returns whether it started.
    bool playOneShot(ClipPtr clip, float volumeScale = 1.0f);

    // The clip is playing: true through the listener's global pause, false while this
    // source is paused or stopped. One-shots do not count; see oneShotCount().
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Seconds into the clip (0 without one). Note: this hides Component::time(); use
    // engine().time() for the clocks.
    double time() const { return time_; }
    // Moves playback to this point, clamped to the clip's length. Refused with a log line
    // for NaN or negative values and when there is no clip.
    bool setTime(double seconds);

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    friend class AudioSystem;

    struct OneShot {
        ClipPtr clip;
        double time = 0.0;
        float volumeScale = 1.0f;
        uint64_t id = 0;
    };

    void startClip(double at);
    bool advancing() const;

    ClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    float spatialBlend_ = 0.0f;
    float dopplerLevel_ = 1.0f;
    int priority_ = 128;

    // Playback.
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    uint64_t voiceId_ = 0;
    std::vector<OneShot> oneShots_;
    bool warnedNoClip_ = false;
};

}  // namespace engine
