#pragma once
// Turns synthesized sample buffers into finished clips (no recorded media ships): levels
// normalised below full scale, one-shots faded in and out so they start and end silent.
#include <string>

#include "content/sounds/Dsp.h"
#include "engine/audio/AudioClip.h"

namespace content::sounds {

// Peak level of every clip: a little headroom below full scale.
constexpr float kFullLevel = 0.89f;  // -1 dB

// A clip of interleaved samples as they are.
engine::ClipPtr makeClip(std::string name, dsp::Samples samples, int channels = 1);
// A seamless loop (the samples already run on from their end into their start), at a peak level.
engine::ClipPtr loopClip(std::string name, dsp::Samples samples, float level = kFullLevel, int channels = 1);
// A one-shot at a peak level with short fades so neither end clicks.
engine::ClipPtr oneShotClip(std::string name, dsp::Samples samples, float level = kFullLevel,
                            float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.02f);

}  // namespace content::sounds
