#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content::synth {
namespace {
constexpr float kTwoPi = 6.28318530718f;

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
}  // namespace

engine::ClipPtr render(std::string name, float seconds, const std::function<float(float)>& fn) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->channels = 1;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        clip->samples[static_cast<size_t>(i)] = std::clamp(fn(static_cast<float>(i) / kRate), -1.0f, 1.0f);
    return clip;
}

engine::ClipPtr musicLoop(std::string name, float bpm, const int (&rootNotes)[4], float seconds) {
    const float beat = 60.0f / bpm;
    const float bar = beat * 4.0f;
    return render(std::move(name), seconds, [=](float t) {
        int barIndex = static_cast<int>(t / bar) % 4;
        float root = static_cast<float>(rootNotes[barIndex]);
        float inBeat = std::fmod(t, beat);
        // Pad: root, fifth and octave of the bar's chord, each a sine.
        float pad = 0.0f;
        for (float interval : {0.0f, 7.0f, 12.0f, 16.0f}) pad += std::sin(kTwoPi * midiToHz(root + interval) * t);
        pad *= 0.06f;
        // Bass: a decaying pluck on every beat, an octave below.
        float bass = std::sin(kTwoPi * midiToHz(root - 12.0f) * t) * std::exp(-inBeat * 6.0f) * 0.35f;
        // Hi-hat: a burst of deterministic noise on the off-beats.
        float half = std::fmod(t + beat * 0.5f, beat);
        float noise = std::sin(t * 91234.567f) * std::sin(t * 47123.891f);
        float hat = noise * std::exp(-half * 60.0f) * 0.08f;
        // Fade the loop's ends over 5 ms so the seam does not click.
        float edge = std::min(std::min(t, seconds - t) / 0.005f, 1.0f);
        return (pad + bass + hat) * edge;
    });
}

engine::ClipPtr click(std::string name, float hz, float seconds) {
    return render(std::move(name), seconds,
                  [=](float t) { return std::sin(kTwoPi * hz * t) * std::exp(-t * 40.0f) * 0.6f; });
}

}  // namespace content::synth
