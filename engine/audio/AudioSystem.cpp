/*
 * Works out what is audible right now from the enabled sources and the current listener. Sources
 * and listeners add and remove themselves through the private overloads, and the lists hold raw
 * pointers they don't own, so each object has to leave before it dies. mix() reads both lists and
 * builds a new set of voices on each call; it moves no playback on, since AudioSource::update does
 * that.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Checks.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

float inverseDistanceClamped(float distance, float minDistance, float maxDistance) {
    // OpenAL leaves the gain alone when the clamp range is empty or the reference is 0.
    if (!(minDistance > 0.0f) || maxDistance < minDistance) return 1.0f;
    if (!(distance >= minDistance)) distance = minDistance;  // NaN too
    if (distance > maxDistance) distance = maxDistance;
    // With minimum 1 and maximum 500, a distance of 4 gives 1 / (1 + 3) = 0.25. Anything past 500
    // stays at 1 / 500 = 0.002, so distance alone never silences a source.
    return minDistance / (minDistance + (distance - minDistance));
}

bool AudioSystem::setMasterVolume(float volume) {
    const auto result = audio::checkRange(volume, 0.0f, 1.0f, "Master volume", "AudioListener");
    if (result == audio::Checked::Refused) return false;
    masterVolume_ = volume;
    return result == audio::Checked::Taken;
}

std::optional<ListenerPose> AudioSystem::listenerPose() const {
    const AudioListener* l = listener();
    if (!l) return std::nullopt;
    const Transform& t = l->transform();
    return ListenerPose{t.position(), t.forward(), t.up()};
}

std::vector<Voice> AudioSystem::mix() const {
    std::vector<Voice> voices;
    const std::optional<ListenerPose> ears = listenerPose();
    if (!ears) {
        // Warns only if something is playing, and once until a listener is enabled again, since
        // mix() is called every frame. The flag is mutable because mix() is const.
        const bool anyPlaying = std::any_of(sources_.begin(), sources_.end(), [](const AudioSource* s) {
            return s->playing_ || !s->oneShots_.empty();
        });
        if (anyPlaying && !warnedNoListener_) {
            log::warning("Sounds are playing but there is no enabled AudioListener; nothing is heard");
            warnedNoListener_ = true;
        }
        return voices;
    }

    for (const AudioSource* s : sources_) {
        if (s->mute || s->paused_ || !(s->pitch_ > 0.0f)) continue;
        if (paused_ && !s->ignoreListenerPause) continue;
        if (!s->playing_ && s->oneShots_.empty()) continue;

        const glm::vec3 position = s->transform().position();
        const float distanceGain =
            inverseDistanceClamped(glm::length(position - ears->position), s->minDistance_, s->maxDistance_);
        // Blends from full gain at 0 to the distance gain at 1: a distance gain of 0.25 with a
        // blend of 0.5 gives 1 - 0.75 * 0.5 = 0.625.
        const float blended = 1.0f + (distanceGain - 1.0f) * s->spatialBlend_;
        const float base = s->volume_ * (s->ignoreListenerVolume ? 1.0f : masterVolume_) * blended;

        std::optional<HighPassSettings> highPass;
        std::vector<HighPassFilter*> filters;
        s->object().getComponents(filters);
        // The first enabled filter wins and the rest are ignored; its settings go to the clip and
        // to each one-shot of this source.
        for (const HighPassFilter* f : filters)
            if (f->isActiveAndEnabled()) {
                highPass = f->settings();
                break;
            }

        auto addVoice = [&](uint64_t id, const ClipPtr& clip, double time, float scale, bool loop, bool oneShot) {
            const float gain = base * scale;
            // Written as a negation so that a NaN gain is dropped along with 0.
            if (!(gain > 0.0f)) return;
            Voice v;
            v.id = id;
            v.source = s;
            v.clip = clip;
            v.gain = gain;
            v.pitch = s->pitch_;
            v.position = position;
            v.spatial = s->spatialBlend_ > 0.0f;
            v.spatialBlend = s->spatialBlend_;
            v.dopplerLevel = s->dopplerLevel_;
            v.priority = s->priority_;
            v.time = time;
            v.loop = loop;
            v.oneShot = oneShot;
            v.highPass = highPass;
            voices.push_back(std::move(v));
        };
        if (s->playing_) addVoice(s->voiceId_, s->clip_, s->time_, 1.0f, s->loop, false);
        for (const auto& shot : s->oneShots_) addVoice(shot.id, shot.clip, shot.time, shot.volumeScale, false, true);
    }
    // Has to be stable: equal priorities keep enable order, and within one source the clip stays
    // ahead of its one-shots.
    std::stable_sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    return voices;
}

void AudioSystem::add(AudioSource& source) {
    // A source already listed keeps its place, so it is neither mixed twice nor moved among equal
    // priorities.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void AudioSystem::add(AudioListener& listener) {
    // Taken out first so that a listener added again moves to the back, which is the one
    // listener() returns. When it leaves, the one enabled before it takes over.
    remove(listener);
    listeners_.push_back(&listener);
    warnedNoListener_ = false;
}

void AudioSystem::remove(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

}  // namespace engine
