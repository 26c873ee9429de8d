// The car's looping effect sounds. Tonal loops hold a whole number of cycles of every
// partial (and of every modulation) so their end runs on into their start; noisy loops are
// made a little longer and their seam folded with a crossfade.
#include <cmath>

#include "content/sounds/Families.h"
#include "content/sounds/Synth.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::Samples;

// One horn of the pair: a harmonic stack with a bell resonance near 2.5 kHz, driven hard
// against its diaphragm's limit. A whole-number frequency holds whole cycles in a second.
Samples hornNote(int hz) {
    Samples s(static_cast<size_t>(dsp::kRate));  // one second
    const float dt = 1.0f / dsp::kRate;
    for (int k = 1; k * hz < 7000; ++k) {
        const float f = static_cast<float>(k * hz);
        const float bell = 1.0f + 2.0f * std::exp(-std::pow((f - 2500.0f) / 900.0f, 2.0f));
        const float a = bell / std::pow(static_cast<float>(k), 0.9f);
        const float phase0 = 0.13f * static_cast<float>(k * k);
        for (size_t i = 0; i < s.size(); ++i) s[i] += a * dsp::sine(phase0 + f * dt * static_cast<float>(i));
    }
    dsp::normalise(s, 1.0f);
    for (float& x : s) x = std::tanh(1.6f * x);
    return s;
}

// Twin horns a major third apart, each sounding on its own (so they do not intermodulate).
engine::ClipPtr horn() {
    Samples s = hornNote(405);
    const Samples high = hornNote(507);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.9f * high[i];
    Biquad grille = Biquad::lowPass(7000.0f, 0.7f);
    dsp::filterCircular(s, grille);
    return loopClip("Car_Horn", std::move(s));
}

// A wailing siren: rises from 650 to 1500 Hz and falls back over two seconds, easing in
// and out at both ends so the sweep has no corner, at the loop point either.
engine::ClipPtr siren() {
    constexpr float kLow = 650.0f, kHigh = 1500.0f, kRise = 0.8f, kPeriod = 2.0f;
    const int n = dsp::frames(kPeriod);
    auto sweep = [&](float t) {
        const float u = t < kRise ? t / kRise : 1.0f - (t - kRise) / (kPeriod - kRise);
        return kLow + (kHigh - kLow) * (0.5f - 0.5f * std::cos(dsp::kPi * u));
    };
    // Integrate the frequency, then stretch it slightly so the loop holds whole cycles.
    double cycles = 0.0;
    for (int i = 0; i < n; ++i) cycles += sweep(static_cast<float>(i) / dsp::kRate) / dsp::kRate;
    const double stretch = std::round(cycles) / cycles;
    Samples s(static_cast<size_t>(n));
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float p = static_cast<float>(phase - std::floor(phase));
        s[static_cast<size_t>(i)] = dsp::sine(p) + 0.3f * dsp::sine(3.0f * p) + 0.12f * dsp::sine(5.0f * p) +
                                    0.15f * dsp::sine(2.0f * p);
        phase += stretch * sweep(static_cast<float>(i) / dsp::kRate) / dsp::kRate;
    }
    return loopClip("Siren", std::move(s));
}

// Straight-cut gears: a 900 Hz whine with overtones and a shaft-rate shimmer.
engine::ClipPtr reverseWhine() {
    Samples s(static_cast<size_t>(dsp::kRate));
    const float dt = 1.0f / dsp::kRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = dt * static_cast<float>(i);
        const float shimmer = 1.0f + 0.2f * dsp::sine(15.0f * t);
        s[i] = shimmer * (dsp::sine(900.0f * t) + 0.4f * dsp::sine(1800.0f * t + 0.2f) + 0.15f * dsp::sine(2700.0f * t));
    }
    return loopClip("Reverse_Whine", std::move(s), 0.7f);
}

// A pad squealing on the disc: a 3.1 kHz tone with a slow wobble, its octave and some grind.
engine::ClipPtr brakeSqueal() {
    constexpr float kHz = 3100.0f, kWobbleHz = 5.0f, kWobbleDepth = 40.0f;
    dsp::Noise noise(11);
    Biquad grind = Biquad::bandPass(2000.0f, 0.8f);
    Samples s = dsp::seamlessLoop(dsp::frames(2.0f), dsp::frames(0.1f), [&] { return 0.25f * grind.process(noise.next()); });
    const float dt = 1.0f / dsp::kRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = dt * static_cast<float>(i);
        // The phase of a sinusoidally wobbling frequency: whole cycles over the two seconds.
        const float phase =
            kHz * t + kWobbleDepth / (dsp::kTwoPi * kWobbleHz) * (1.0f - std::cos(dsp::kTwoPi * kWobbleHz * t));
        const float flutter = 0.8f + 0.2f * dsp::sine(7.0f * t);
        s[i] += flutter * (dsp::sine(phase) + 0.3f * dsp::sine(2.0f * phase));
    }
    return loopClip("Brake_Squeal", std::move(s), 0.7f);
}

// Nitrous rushing through the jets: bright, steady hiss.
engine::ClipPtr nitrousHiss() {
    dsp::Noise noise(23);
    dsp::Drift flutter(24, 6.0f);
    Biquad high = Biquad::highPass(2500.0f, 0.7f), body = Biquad::peak(6000.0f, 1.0f, 6.0f),
           top = Biquad::lowPass(13000.0f, 0.7f);
    Samples s = dsp::seamlessLoop(dsp::frames(1.5f), dsp::frames(0.1f), [&] {
        const float gain = 1.0f + 0.1f * flutter.next();
        return gain * top.process(body.process(high.process(noise.next())));
    });
    return loopClip("NOS_Hiss", std::move(s), 0.6f);
}

// The turbocharger's whistle: a 5.5 kHz tone with a breathy band of noise around it.
engine::ClipPtr turboWhistle() {
    dsp::Noise noise(31);
    Biquad breath = Biquad::bandPass(5500.0f, 8.0f);
    Samples s = dsp::seamlessLoop(dsp::kRate, dsp::frames(0.1f), [&] { return 1.5f * breath.process(noise.next()); });
    const float dt = 1.0f / dsp::kRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = dt * static_cast<float>(i);
        const float phase = 5500.0f * t + 30.0f / (dsp::kTwoPi * 3.0f) * (1.0f - std::cos(dsp::kTwoPi * 3.0f * t));
        s[i] += dsp::sine(phase) + 0.15f * dsp::sine(2.0f * phase);
    }
    return loopClip("Turbo_Whistle", std::move(s), 0.6f);
}

}  // namespace

Clips vehicleLoops() { return {horn(), siren(), reverseWhine(), brakeSqueal(), nitrousHiss(), turboWhistle()}; }

}  // namespace content::sounds
