#pragma once
// Small sound synthesis helpers for the game's clips (no recorded media ships).
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace content::synth {

constexpr int kRate = 44100;

// A mono clip of the given length whose samples come from fn(t, i).
engine::ClipPtr render(std::string name, float seconds, const std::function<float(float t)>& fn);
// A seamless music loop: a chord progression with a plucked bass and soft pad.
engine::ClipPtr musicLoop(std::string name, float bpm, const int (&rootNotes)[4], float seconds);
// A short percussive click or tick at a pitch.
engine::ClipPtr click(std::string name, float hz, float seconds);

}  // namespace content::synth
