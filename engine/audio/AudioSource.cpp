/*
 * Holds the settings and playback position of one sound source and moves that position on each
 * frame. play and playOneShot only record what is sounding, each under a fresh voice id; update
 * advances the clip and the one-shots by the same step and drops what has ended. AudioSystem::mix
 * reads the private fields directly, so they have to be consistent whenever it runs. A source is
 * in the system's list from onEnable to onDisable, and disabling also stops all it plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Checks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// A clip ends once less than this is left of it (well under one sample at 44.1 kHz), so
// summing float frame times does not keep a finished clip alive for one more frame.
constexpr double kEndTolerance = 1e-6;

// One counter serves clips and one-shots of all sources, so an id names one sound across the whole
// mix. Counting starts at 1, leaving 0 for a source that has not played yet.
uint64_t nextVoiceId() {
    static uint64_t next = 0;
    return ++next;
}

bool playable(const ClipPtr& clip) { return clip && clip->length() > 0.0f; }

bool taken(audio::Checked result) { return result == audio::Checked::Taken; }

}  // namespace

// Playback state is left out on purpose: position, pause, voice id, one-shots and the warning flag
// take their defaults. A new setting has to be added to this list by hand, or copies silently lose
// it.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      ignoreListenerPause(other.ignoreListenerPause),
      ignoreListenerVolume(other.ignoreListenerVolume),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      spatialBlend_(other.spatialBlend_),
      dopplerLevel_(other.dopplerLevel_),
      priority_(other.priority_) {}

void AudioSource::setClip(ClipPtr clip) {
    // Setting the same clip again changes nothing, so it does not interrupt playback.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    time_ = 0.0;
    warnedNoClip_ = false;
}

bool AudioSource::setVolume(float volume) {
    const auto r = audio::checkRange(volume, 0.0f, 1.0f, "Volume", name());
    // Refused leaves the old volume in place; with any other result a value is stored, and the
    // return tells whether it went in as given.
    if (r != audio::Checked::Refused) volume_ = volume;
    return taken(r);
}

bool AudioSource::setPitch(float pitch) {
    // Infinity is turned away before the range check, since clamping it would leave an absurd but
    // finite pitch.
    if (std::isinf(pitch)) {
        log::error("Pitch of '" + name() + "' refused: infinite");
        return false;
    }
    const auto r = audio::checkRange(pitch, 0.0f, std::numeric_limits<float>::max(), "Pitch", name());
    if (r != audio::Checked::Refused) pitch_ = pitch;
    return taken(r);
}

bool AudioSource::setMinDistance(float distance) {
    if (std::isinf(distance)) {
        log::error("Minimum distance of '" + name() + "' refused: infinite");
        return false;
    }
    const auto r = audio::checkRange(distance, 0.0f, std::numeric_limits<float>::max(), "Minimum distance", name());
    if (r != audio::Checked::Refused) minDistance_ = distance;
    return taken(r);
}

bool AudioSource::setMaxDistance(float distance) {
    // Infinity is a valid upper bound here, unlike for the minimum distance, because it means the
    // source has no limit.
    const auto r =
        audio::checkRange(distance, 0.0f, std::numeric_limits<float>::infinity(), "Maximum distance", name());
    if (r != audio::Checked::Refused) maxDistance_ = distance;
    return taken(r);
}

bool AudioSource::setSpatialBlend(float blend) {
    const auto r = audio::checkRange(blend, 0.0f, 1.0f, "Spatial blend", name());
    if (r != audio::Checked::Refused) spatialBlend_ = blend;
    return taken(r);
}

bool AudioSource::setDopplerLevel(float level) {
    const auto r = audio::checkRange(level, 0.0f, 5.0f, "Doppler level", name());
    if (r != audio::Checked::Refused) dopplerLevel_ = level;
    return taken(r);
}

bool AudioSource::setPriority(int priority) {
    if (priority < 0 || priority > 256) {
        const int clamped = std::clamp(priority, 0, 256);
        log::warning("Priority of '" + name() + "' clamped from " + std::to_string(priority) + " to " +
                     std::to_string(clamped));
        priority_ = clamped;
        return false;
    }
    priority_ = priority;
    return true;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("Can't play '" + name() + "': its AudioSource is not active and enabled");
        return;
    }
    if (!playable(clip_)) {
        // Callers may ask every frame (a horn held down); say it once per source.
        if (!warnedNoClip_) log::warning("Can't play '" + name() + "': its AudioSource has no clip with sound");
        warnedNoClip_ = true;
        return;
    }
    // After setTime(2.0) on a stopped source, play() starts at 2.0; a second play() while it runs
    // restarts at 0.
    startClip(playing_ || paused_ ? 0.0 : time_);
}

void AudioSource::startClip(double at) {
    playing_ = true;
    paused_ = false;
    time_ = at;
    // A restart gets a new id too, which tells a backend to seek instead of carrying on with the
    // old voice.
    voiceId_ = nextVoiceId();
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    oneShots_.clear();
}

void AudioSource::pause() {
    // Does nothing on an idle source; otherwise a later playOneShot would be held by a pause
    // nobody noticed.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

bool AudioSource::playOneShot(ClipPtr clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log::warning("Can't play a one-shot on '" + name() + "': its AudioSource is not active and enabled");
        return false;
    }
    if (!playable(clip)) {
        log::warning("One-shot on '" + name() + "' refused: no clip with sound");
        return false;
    }
    if (audio::checkRange(volumeScale, 0.0f, 1.0f, "One-shot volume scale", name()) == audio::Checked::Refused)
        return false;
    oneShots_.push_back({std::move(clip), 0.0, volumeScale, nextVoiceId()});
    return true;
}

bool AudioSource::setTime(double seconds) {
    if (std::isnan(seconds) || seconds < 0.0) {
        log::error("Playback time of '" + name() + "' refused: " + std::to_string(seconds));
        return false;
    }
    if (!clip_) {
        log::error("Playback time of '" + name() + "' refused: no clip");
        return false;
    }
    const double length = clip_->length();
    if (seconds > length) {
        log::warning("Playback time of '" + name() + "' clamped from " + std::to_string(seconds) +
                     " to the clip's length " + std::to_string(length));
        // Moved to the very end, yet false is returned because the value was not taken as given.
        time_ = length;
        return false;
    }
    time_ = seconds;
    return true;
}

bool AudioSource::advancing() const {
    if (paused_) return false;
    const AudioSystem* system = engine().findService<AudioSystem>();
    // Without an AudioSystem there is no global pause to obey, so the source advances.
    return !(system && system->paused() && !ignoreListenerPause);
}

void AudioSource::onEnable() {
    engine().service<AudioSystem>().add(*this);
    // The clip is tested first so that enabling a source without one stays quiet instead of
    // logging play()'s warning.
    if (playOnAwake && playable(clip_)) play();
}

void AudioSource::onDisable() {
    // Stopped before leaving the list, so enabling again begins at 0 with no leftover one-shots.
    stop();
    if (AudioSystem* system = engine().findService<AudioSystem>()) system->remove(*this);
}

void AudioSource::update() {
    if (!playing_ && oneShots_.empty()) return;  // nothing to move on
    if (!advancing()) return;
    const double step = static_cast<double>(engine().time().unscaledDeltaTime()) * pitch_;
    // Pitch 0 gives a step of 0: the sound is frozen where it is, not ended.
    if (!(step > 0.0)) return;

    if (playing_) {
        const double length = clip_ ? clip_->length() : 0.0;
        time_ += step;
        if (time_ >= length - kEndTolerance) {
            if (loop && length > 0.0) {
                // The overshoot is kept so a loop stays in time: with length 1.0, 0.99 plus a step
                // of 0.02 continues at 0.01.
                time_ = std::fmod(time_, length);
                // A time just short of the end passes the tolerance test but is untouched by fmod:
                // 0.9999995 of 1.0 stays as it is and has to be set to 0 here.
                if (time_ >= length - kEndTolerance) time_ = 0.0;
            } else {
                playing_ = false;
                time_ = 0.0;
            }
        }
    }
    // One-shots ignore the loop flag and share the source's step, so a pitch change affects those
    // already sounding.
    std::erase_if(oneShots_, [step](OneShot& shot) {
        shot.time += step;
        return shot.time >= shot.clip->length() - kEndTolerance;
    });
}

}  // namespace engine
