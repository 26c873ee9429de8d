// Interface sounds: button click, near-miss whoosh, results label slide, the counting
// ticker (a loop) and the bomb's tick.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "content/sounds/Families.h"
#include "content/sounds/Synth.h"
#include "content/sounds/Voices.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::Samples;

// A soft, bright tock.
engine::ClipPtr buttonClick() {
    Samples s(static_cast<size_t>(dsp::frames(0.08f)));
    dsp::Noise noise(301);
    dsp::addAt(s, voices::thump(1900.0f, 1500.0f, 0.01f, 0.012f), 0, 1.0f);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(4000.0f, 1.5f), 0.001f), 0, 0.5f);
    return oneShotClip("UI_ButtonClick", std::move(s), 0.7f, 0.0003f, 0.01f);
}

// A band of noise swept along a path of centre frequencies under a bell-shaped envelope.
Samples sweptAir(std::uint32_t seed, float seconds, float peakAt, float q, float (*hzAt)(float u)) {
    Samples s(static_cast<size_t>(dsp::frames(seconds)));
    dsp::Noise noise(seed);
    Biquad band = Biquad::bandPass(hzAt(0.0f), q);
    for (size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        if (i % 32 == 0) band.retune(Biquad::bandPass(hzAt(u), q));
        const float env = u < peakAt ? std::pow(u / peakAt, 2.0f) : std::pow((1.0f - u) / (1.0f - peakAt), 1.5f);
        s[i] = env * band.process(noise.next());
    }
    return s;
}

// Traffic rushing past: a whoosh that rises and falls like a pass-by, with a bright chime.
engine::ClipPtr nearMiss() {
    Samples s = sweptAir(311, 0.7f, 0.3f, 1.2f, [](float u) {
        return u < 0.35f ? 600.0f + 1900.0f * u / 0.35f : 2500.0f - 1900.0f * (u - 0.35f) / 0.65f;
    });
    for (auto [note, at] : {std::pair{88.0f, 0.05f}, std::pair{95.0f, 0.11f}}) {  // E6 then B6
        const float hz = dsp::midiToHz(note);
        dsp::addAt(s, voices::thump(hz, hz, 1.0f, 0.12f), dsp::frames(at), 0.25f);
    }
    return oneShotClip("UI_NearMiss", std::move(s), 0.8f);
}

// A short swoosh rising in pitch as a results label slides in.
engine::ClipPtr labelSlide() {
    Samples s = sweptAir(321, 0.35f, 0.6f, 2.0f, [](float u) { return 800.0f + 2600.0f * u * u; });
    return oneShotClip("UI_LabelSlide", std::move(s), 0.7f);
}

// The results ticker while a figure counts up: twenty blips a second, looping.
engine::ClipPtr counting() {
    constexpr int kTicks = 10;
    Samples s(static_cast<size_t>(dsp::frames(0.5f)));
    const Samples blip = voices::thump(2200.0f, 2200.0f, 1.0f, 0.006f);
    for (int k = 0; k < kTicks; ++k)
        dsp::addAt(s, blip, k * static_cast<int>(s.size()) / kTicks, k % 2 == 0 ? 1.0f : 0.7f, dsp::Edge::Wrap);
    return loopClip("UI_Counting", std::move(s), 0.6f);
}

// The bomb's timer: a mechanical tick and a short electronic beep.
engine::ClipPtr bombTick() {
    Samples s(static_cast<size_t>(dsp::frames(0.12f)));
    dsp::Noise noise(331);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(5000.0f, 2.0f), 0.0015f), 0, 1.0f);
    const float dt = 1.0f / dsp::kRate;
    const int beepFrom = dsp::frames(0.01f), beepFrames = dsp::frames(0.07f);
    for (int i = 0; i < beepFrames; ++i) {
        const float t = dt * static_cast<float>(i);
        const float env = std::min({1.0f, t / 0.004f, (0.07f - t) / 0.01f});
        const float p = 1760.0f * t;
        s[static_cast<size_t>(beepFrom + i)] += 0.5f * env * (dsp::sine(p) + 0.3f * dsp::sine(3.0f * p));
    }
    return oneShotClip("Bomb_Tick", std::move(s), 0.8f, 0.0002f, 0.01f);
}

}  // namespace

Clips interfaceSounds() { return {buttonClick(), nearMiss(), labelSlide(), counting(), bombTick()}; }

}  // namespace content::sounds
