// Weather: wind rushing past the car (a loop), rain (a loop) and thunder (a crack, then a
// long rolling rumble).
#include <algorithm>
#include <cmath>

#include "content/sounds/Families.h"
#include "content/sounds/Synth.h"
#include "content/sounds/Voices.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::Samples;

// Air rushing past the body: broad noise with a slowly moving resonance and gusts.
engine::ClipPtr wind() {
    dsp::Noise noise(201);
    dsp::Drift gust(202, 0.7f), sweep(203, 0.5f);
    Biquad body = Biquad::lowPass(1800.0f, 0.7f), whistle = Biquad::bandPass(700.0f, 4.0f);
    int i = 0;
    Samples s = dsp::seamlessLoop(dsp::frames(4.0f), dsp::frames(0.5f), [&] {
        const float g = std::clamp(0.8f + 0.35f * gust.next(), 0.2f, 1.4f);
        if (i++ % 64 == 0) whistle.retune(Biquad::bandPass(std::max(300.0f, 700.0f * (1.0f + 0.3f * sweep.next())), 4.0f));
        const float n = noise.next();
        return g * (body.process(n) + 0.6f * whistle.process(n));
    });
    return loopClip("Wind", std::move(s), 0.7f);
}

// Rain on the road and the roof: a bed of hiss with countless small drops.
engine::ClipPtr rain() {
    dsp::Noise noise(211), drops(212);
    Biquad hiss = Biquad::bandPass(5000.0f, 0.5f), patter = Biquad::bandPass(2500.0f, 1.5f),
           roof = Biquad::lowPass(400.0f, 0.7f);
    Samples s = dsp::seamlessLoop(dsp::frames(3.0f), dsp::frames(0.2f), [&] {
        const float drop = drops.uniform() < 0.01f ? drops.next() * 4.0f : 0.0f;
        const float n = noise.next();
        return 0.5f * hiss.process(n) + patter.process(drop) + 0.6f * roof.process(n);
    });
    return loopClip("Rain", std::move(s), 0.6f);
}

// Thunder: a tearing crack, then a low rumble rolling in a few swells as the sound comes
// back from farther parts of the flash.
engine::ClipPtr thunder() {
    constexpr float kSeconds = 6.0f;
    Samples s(static_cast<size_t>(dsp::frames(kSeconds)));
    dsp::Noise noise(221);
    // The crack: a tight run of bright bursts over the first fifth of a second.
    for (int k = 0; k < 9; ++k) {
        const float t = 0.2f * std::pow(noise.uniform(), 2.0f);
        Biquad band = Biquad::bandPass(noise.range(1500.0f, 5000.0f), 0.7f);
        dsp::addAt(s, voices::noiseBurst(noise, band, noise.range(0.01f, 0.04f)), dsp::frames(t), noise.range(0.4f, 1.0f));
    }
    // The rumble: noise below 120 Hz under overlapping swells, each softer and wider.
    struct Swell {
        float at, width, level;
    };
    const Swell swells[] = {{0.4f, 0.25f, 1.0f}, {0.9f, 0.4f, 0.8f}, {1.6f, 0.5f, 0.9f}, {2.6f, 0.7f, 0.55f}, {3.8f, 0.9f, 0.3f}};
    Biquad low1 = Biquad::lowPass(120.0f, 0.7f), low2 = Biquad::lowPass(120.0f, 0.7f), body = Biquad::lowPass(400.0f, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / dsp::kRate;
        float env = 0.0f;
        for (const Swell& w : swells) env += w.level * std::exp(-std::pow((t - w.at) / w.width, 2.0f));
        env *= std::clamp((t - 0.1f) / 0.2f, 0.0f, 1.0f);  // the rumble follows the crack
        const float n = noise.next();
        s[i] += env * (6.0f * low2.process(low1.process(n)) + 0.25f * body.process(n));
    }
    return oneShotClip("Thunder", std::move(s), kFullLevel, 0.0005f, 0.5f);
}

}  // namespace

Clips weatherSounds() { return {wind(), rain(), thunder()}; }

}  // namespace content::sounds
