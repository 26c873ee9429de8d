#pragma once
// Small guards around sound sources: a car's sources may lack a clip (content without
// sounds), and starting a clip-less source only writes a log line.
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"

namespace game::carsound {

inline bool playable(const engine::AudioSource& s) { return s.clip() && !s.clip()->samples.empty(); }

// Starts the source when it is idle and has something to play.
inline void playIfIdle(const engine::Handle<engine::AudioSource>& s) {
    if (s && !s->isPlaying() && playable(*s) && s->isActiveAndEnabled()) s->play();
}

inline void stopIfPlaying(const engine::Handle<engine::AudioSource>& s) {
    if (s && s->isPlaying()) s->stop();
}

}  // namespace game::carsound
