/*
 * Evaluates keyframed tracks and writes the values into the elements of a subtree. play() selects
 * a clip by index and resets the clock, update() moves the clock, and both, like sample(), end in
 * apply(). playing_ goes back to -1 on stop or at the end, while current_ stays, so a finished
 * clip can still be sampled.
 */
#include "engine/ui/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float UiClip::length() const {
    float end = 0.0f;
    for (const ClipTrack& t : tracks)
        if (t.curve.length() > 0) end = std::max(end, t.curve.keys().back().time);
    return end;
}

void ClipPlayer::addClip(UiClip clip) {
    for (UiClip& c : clips_)
        if (c.name == clip.name) {
            // Replaced in place, so playing_ and current_ stay valid; a running clip of that name
            // continues at its current time with the new tracks.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool ClipPlayer::hasClip(std::string_view name) const { return clip(name) != nullptr; }

const UiClip* ClipPlayer::clip(std::string_view name) const {
    for (const UiClip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) {
            playing_ = current_ = static_cast<int>(i);
            time_ = 0.0f;
            apply(clips_[i], 0.0f);
            return true;
        }
    log::warning("Clip player on '" + object().name() + "' has no clip named '" + std::string(name) + "'");
    return false;
}

void ClipPlayer::stop() { playing_ = -1; }

bool ClipPlayer::isPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

const std::string& ClipPlayer::currentClip() const {
    // Static because the returned reference must outlive the call.
    static const std::string kNone;
    return current_ >= 0 && current_ < static_cast<int>(clips_.size()) ? clips_[static_cast<size_t>(current_)].name
                                                                       : kNone;
}

// Leaves time_ and playing_ alone, so a running clip carries on from its own time at the next
// update.
void ClipPlayer::sample(float seconds) {
    if (current_ >= 0 && current_ < static_cast<int>(clips_.size()) && std::isfinite(seconds))
        apply(clips_[static_cast<size_t>(current_)], seconds);
}

void ClipPlayer::start() {
    if (!playAutomatically || clips_.empty()) return;
    play(defaultClip.empty() ? clips_.front().name : defaultClip);
}

void ClipPlayer::update() {
    if (playing_ < 0) return;
    const UiClip& c = clips_[static_cast<size_t>(playing_)];
    const float dt = useRealTime ? time().unscaledDeltaTime() : time().deltaTime();
    time_ += dt * (std::isfinite(speed) ? speed : 1.0f);
    const float length = c.length();
    // A zero length would make fmod return NaN, so a looping clip without length is handled like
    // one that plays once.
    if (c.loop && length > 0.0f) {
        time_ = std::fmod(time_, length);
        // fmod keeps the sign of time_, which a negative speed can push below zero: with length 2,
        // -0.5 becomes 1.5.
        if (time_ < 0.0f) time_ += length;
        apply(c, time_);
        return;
    }
    if (time_ < length) {
        apply(c, time_);
        return;
    }
    time_ = length;
    apply(c, length);
    // Cleared before the event is raised, so a handler that calls play() keeps its new clip
    // running.
    playing_ = -1;
    const std::string name = c.name;  // a handler may replace the clip list
    finished.raise(name);
}

// Paths are looked up again on each call; a track that finds no target is skipped and the rest
// still apply.
void ClipPlayer::apply(const UiClip& c, float t) {
    for (const ClipTrack& track : c.tracks) {
        if (track.curve.length() == 0) continue;
        SceneObject* target = &object();
        if (!track.path.empty()) {
            Transform* found = transform().find(track.path);
            if (!found) continue;
            target = &found->object();
        }
        const float v = track.curve.evaluate(t);
        if (track.property == ClipProperty::Alpha) {
            CanvasGroup* g = target->getComponent<CanvasGroup>();
            if (!g) g = &target->addComponent<CanvasGroup>();
            g->setAlpha(v);
            continue;
        }
        RectTransform* rt = target->getComponent<RectTransform>();
        if (!rt) continue;
        // Both vectors are read first and written back whole, so a track for x keeps the y an
        // earlier track set.
        glm::vec2 p = rt->anchoredPosition();
        glm::vec2 s = rt->localScale();
        switch (track.property) {
            case ClipProperty::PositionX: p.x = v; break;
            case ClipProperty::PositionY: p.y = v; break;
            case ClipProperty::ScaleX: s.x = v; break;
            case ClipProperty::ScaleY: s.y = v; break;
            case ClipProperty::Rotation: rt->setLocalRotation(v); break;
            case ClipProperty::Alpha: break;
        }
        rt->setAnchoredPosition(p);
        rt->setLocalScale(s);
    }
}

}  // namespace engine::ui
