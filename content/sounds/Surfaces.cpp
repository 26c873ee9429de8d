// What the tyres sound like on each ground: a squeal when they slide on asphalt, gravel
// crunching on the shoulder and a swishing rustle on grass. All loops; each is drawn as
// one continuous signal and its seam folded (dsp::seamlessLoop).
#include <algorithm>
#include <cmath>

#include "content/sounds/Families.h"
#include "content/sounds/Synth.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::Samples;

constexpr float kLoopSeconds = 2.0f;
constexpr float kSeamSeconds = 0.15f;

// Rubber sliding on asphalt: a stick-slip tone near 1.1 kHz whose pitch wanders, its
// overtone, and a band of noise around it; nothing below 500 Hz or above 5 kHz to speak of.
engine::ClipPtr skidAsphalt() {
    dsp::Noise noise(101);
    dsp::Drift wander(102, 3.0f), level(103, 8.0f);
    Biquad rasp = Biquad::bandPass(1600.0f, 2.0f), top = Biquad::lowPass(4500.0f, 0.7f);
    float phase = 0.0f;
    Samples s = dsp::seamlessLoop(dsp::frames(kLoopSeconds), dsp::frames(kSeamSeconds), [&] {
        const float hz = 1100.0f * (1.0f + 0.06f * wander.next());
        phase += hz / dsp::kRate;
        phase -= std::floor(phase);
        const float amp = std::max(0.3f, 0.8f + 0.25f * level.next());
        const float tone = dsp::sine(phase) + 0.35f * dsp::sine(2.0f * phase) + 0.1f * dsp::sine(3.0f * phase);
        return top.process(amp * tone + 0.8f * rasp.process(noise.next()));
    });
    return loopClip("Skid_Asphalt", std::move(s), 0.8f);
}

// Gravel under the tyres: dense little crunches over a low rumble.
engine::ClipPtr rollShoulder() {
    dsp::Noise noise(111), grains(112);
    Biquad crunch = Biquad::bandPass(2200.0f, 0.9f), rumble = Biquad::lowPass(160.0f, 0.7f);
    Samples s = dsp::seamlessLoop(dsp::frames(kLoopSeconds), dsp::frames(kSeamSeconds), [&] {
        const float grain = grains.uniform() < 0.004f ? grains.next() * 6.0f : 0.0f;
        return crunch.process(grain + 0.15f * noise.next()) + 1.5f * rumble.process(noise.next());
    });
    return loopClip("Roll_Shoulder", std::move(s), 0.7f);
}

// Grass brushing the tyres: a soft, swelling rustle with the odd snapping stalk.
engine::ClipPtr rollGrass() {
    dsp::Noise noise(121), stalks(123);
    dsp::Drift swell(122, 4.0f);
    Biquad rustle = Biquad::bandPass(3500.0f, 0.8f), thud = Biquad::lowPass(120.0f, 0.7f),
           snap = Biquad::bandPass(1500.0f, 3.0f);
    Samples s = dsp::seamlessLoop(dsp::frames(kLoopSeconds), dsp::frames(kSeamSeconds), [&] {
        const float gain = std::max(0.1f, 0.6f + 0.4f * swell.next());
        const float stalk = stalks.uniform() < 0.0004f ? stalks.next() * 8.0f : 0.0f;
        return gain * rustle.process(noise.next()) + 1.2f * thud.process(noise.next()) + snap.process(stalk);
    });
    return loopClip("Roll_Grass", std::move(s), 0.6f);
}

}  // namespace

Clips surfaceLoops() { return {skidAsphalt(), rollShoulder(), rollGrass()}; }

}  // namespace content::sounds
