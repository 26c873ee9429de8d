#include "content/sounds/EngineLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::sounds {
namespace {

using dsp::Biquad;

// Firing positions within one cycle, as shares of it: evenly spaced, or pairs pulled
// together and apart as the two banks of a cross-plane V8 fire.
std::vector<float> firingOrder(const EngineVoice& v) {
    std::vector<float> at;
    for (int k = 0; k < v.cylinders; ++k) {
        float u = static_cast<float>(k) / static_cast<float>(v.cylinders);
        if (v.unevenFiring) u += (k % 2 == 0 ? 0.18f : -0.18f) / static_cast<float>(v.cylinders) * ((k / 2) % 2 ? 1.0f : -1.0f);
        at.push_back(u);
    }
    return at;
}

}  // namespace

dsp::Samples engineLoop(const EngineVoice& v, float seconds) {
    const float cycleHz = v.firingHz / static_cast<float>(v.cylinders);  // every cylinder fires once a cycle
    const int cycles = std::max(1, static_cast<int>(std::lround(seconds * cycleHz)));
    const int n = dsp::frames(seconds);
    const double framesPerCycle = static_cast<double>(n) / cycles;
    dsp::Samples pulses(static_cast<size_t>(n));
    dsp::Samples roar(static_cast<size_t>(n));

    // One pulse: a raised cosine, narrower (brighter) under load.
    const double firingFrames = framesPerCycle / v.cylinders;
    const int width = std::max(4, static_cast<int>(firingFrames * (0.7 - 0.5 * v.load)));
    dsp::Samples pulse(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) pulse[static_cast<size_t>(i)] = 0.5f - 0.5f * std::cos(dsp::kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(width));

    dsp::Noise noise(v.seed);
    std::vector<float> cylinderGain(static_cast<size_t>(v.cylinders));
    for (float& g : cylinderGain) g = 1.0f + 1.5f * v.unevenness * noise.next();
    const std::vector<float> order = firingOrder(v);
    dsp::Samples burst(static_cast<size_t>(width * 2));
    for (int c = 0; c < cycles; ++c)
        for (int k = 0; k < v.cylinders; ++k) {
            const float jitter = 1.0f + v.unevenness * noise.next();
            const float gain = cylinderGain[static_cast<size_t>(k)] * jitter;
            const double when = (c + order[static_cast<size_t>(k)] + 0.02 * v.unevenness * noise.next()) * framesPerCycle;
            const int at = static_cast<int>(std::lround(when));
            dsp::addAt(pulses, pulse, at, gain, dsp::Edge::Wrap);
            // Combustion noise rides on each firing, more of it under load.
            for (size_t i = 0; i < burst.size(); ++i)
                burst[i] = noise.next() * std::exp(-static_cast<float>(i) / static_cast<float>(width) * 2.0f);
            dsp::addAt(roar, burst, at, gain * (0.05f + 0.5f * v.load), dsp::Edge::Wrap);
        }

    // The exhaust: a DC block, the pipe's resonance and its first overtone, a muffler
    // low-pass that opens with load; the noise goes through a brighter band.
    Biquad dc = Biquad::highPass(25.0f, 0.7f), pipe = Biquad::peak(v.exhaustHz, 2.5f, 9.0f),
           overtone = Biquad::peak(v.exhaustHz * 2.7f, 3.0f, 5.0f), muffler = Biquad::lowPass(600.0f + 3000.0f * v.load, 0.8f),
           rasp = Biquad::bandPass(1800.0f + 1200.0f * v.load, 0.9f);
    struct Chain {
        Biquad &a, &b, &c, &d;
        float process(float x) { return d.process(c.process(b.process(a.process(x)))); }
    } body{dc, pipe, overtone, muffler};
    dsp::filterCircular(pulses, body);
    dsp::filterCircular(roar, rasp);
    for (size_t i = 0; i < pulses.size(); ++i) pulses[i] += roar[i];
    // A touch of saturation fattens the low pulses the way a loud exhaust does.
    dsp::normalise(pulses, 1.0f);
    for (float& x : pulses) x = std::tanh(1.5f * x);
    return pulses;
}

}  // namespace content::sounds
