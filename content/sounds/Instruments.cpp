/*
 * Synthesizes drums and notes as mono buffers, and places, mixes and treats them on a stereo Bus.
 * The held notes run past their nominal length by a release tail, which Bus::add wraps round to
 * the start so that a loop keeps it. echo and duck rework what the bus already holds, so voices
 * added later are left untouched by them.
 */
#include "content/sounds/Instruments.h"

#include <algorithm>
#include <cmath>

#include "content/sounds/Voices.h"

namespace content::sounds::instruments {
namespace {

using dsp::Biquad;
using dsp::Samples;

constexpr float kDt = 1.0f / dsp::kRate;

// Attack, hold for the note, then an exponential release (to -60 dB).
struct Envelope {
    float attack, release;
    int heldFrames;
    // After 6.9 time constants the level is exp(-6.9), about 0.001 or -60 dB. A release of 0.03 s
    // adds 0.207 s, or 9129 frames.
    int length() const { return heldFrames + dsp::frames(release * 6.9f); }
    // Fills `gain` with the envelope, frame by frame.
    std::vector<float> curve() const {
        std::vector<float> gain(static_cast<size_t>(length()));
        const int rise = std::max(1, dsp::frames(attack));
        const float fall = std::exp(-kDt / release);
        float level = 1.0f;
        for (int i = 0; i < length(); ++i) {
            if (i >= heldFrames) level *= fall;
            // Attack and release multiply, so a note held for less than its attack starts falling
            // while the ramp still rises, and never reaches full gain.
            gain[static_cast<size_t>(i)] = std::min(1.0f, static_cast<float>(i) / static_cast<float>(rise)) * level;
        }
        return gain;
    }
};

// A phase in cycles that advances by a fixed increment per frame.
struct Phase {
    float value = 0.0f, increment;
    float next() {
        const float v = value;
        value += increment;
        // One subtraction is enough only while the increment stays below a whole cycle per frame.
        if (value >= 1.0f) value -= 1.0f;
        return v;
    }
};

}  // namespace

void Bus::add(const Samples& voice, int at, float gain, float pan) {
    // Maps pan -1..1 to a quarter turn, for constant power. The factor 1.4142 gives each side the
    // plain gain at the centre; a hard pan gives one side 1.4142 times the gain and the other
    // nothing.
    const float angle = 0.25f * dsp::kPi * (pan + 1.0f);
    const float toLeft = gain * std::cos(angle) * 1.4142f, toRight = gain * std::sin(angle) * 1.4142f;
    if (std::abs(toLeft) > 1e-4f) dsp::addAt(left, voice, at, toLeft, dsp::Edge::Wrap);
    if (std::abs(toRight) > 1e-4f) dsp::addAt(right, voice, at, toRight, dsp::Edge::Wrap);
}

void Bus::mix(const Bus& other, float gain) {
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] += gain * other.left[i];
        right[i] += gain * other.right[i];
    }
}

Samples kick() {
    Samples s = voices::thump(170.0f, 48.0f, 0.025f, 0.08f);
    dsp::Noise click(1);
    dsp::addAt(s, voices::noiseBurst(click, Biquad::bandPass(3000.0f, 1.0f), 0.002f), 0, 0.3f);
    return s;
}

Samples snare(std::uint32_t seed) {
    dsp::Noise noise(seed);
    Samples s = voices::noiseBurst(noise, Biquad::highPass(1500.0f, 0.7f), 0.06f);
    // Mixed into the noise buffer with the default Cut, so any part of the thump that outlasts the
    // noise is dropped.
    dsp::addAt(s, voices::thump(240.0f, 185.0f, 0.01f, 0.04f), 0, 0.7f);
    return s;
}

Samples hat(std::uint32_t seed, bool open) {
    dsp::Noise noise(seed);
    return voices::noiseBurst(noise, Biquad::highPass(7500.0f, 0.7f), open ? 0.08f : 0.012f);
}

Samples bass(int frames, float midi) {
    const Envelope env{0.003f, 0.03f, frames};
    const std::vector<float> gain = env.curve();
    Phase phase{0.0f, dsp::midiToHz(midi) * kDt};
    Samples s(gain.size());
    Biquad filter = Biquad::lowPass(1500.0f, 1.2f);
    float cutoff = 1300.0f;
    const float closing = std::exp(-32.0f * kDt / 0.08f);
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 32 == 0) {  // the filter closes after the pluck
            // Redesigned every 32 frames to spare the trigonometry; retune keeps the filter's
            // state, so the sweep doesn't click. The cutoff starts at 1550 Hz and is near 728 Hz
            // after 0.08 s, on its way to 250.
            filter.retune(Biquad::lowPass(250.0f + cutoff, 1.2f));
            cutoff *= closing;
        }
        const float p = phase.next();
        // The sine bypasses the filter, so the fundamental stays strong as the saw darkens.
        s[i] = gain[i] * (filter.process(dsp::sawBlep(p, phase.increment)) + 0.6f * dsp::sine(p));
    }
    return s;
}

Samples pad(int frames, float midi, float detuneCents) {
    const std::vector<float> gain = Envelope{0.25f, 0.15f, frames}.curve();
    // A copy detuned upwards starts half a cycle in, so it doesn't line up with an undetuned one
    // of the same note at the start.
    Phase phase{detuneCents > 0.0f ? 0.5f : 0.0f, dsp::midiToHz(midi) * std::exp2(detuneCents / 1200.0f) * kDt};
    Samples s(gain.size());
    Biquad warmth = Biquad::lowPass(1800.0f, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) s[i] = gain[i] * warmth.process(dsp::sawBlep(phase.next(), phase.increment));
    return s;
}

Samples electricPiano(int frames, float midi) {
    const std::vector<float> gain = Envelope{0.002f, 0.2f, frames}.curve();
    Phase phase{0.0f, dsp::midiToHz(midi) * kDt};
    Samples s(gain.size());
    float index = 1.2f, body = 1.0f;  // the tine's bright attack mellows as it rings
    const float mellow = std::exp(-kDt / 0.15f), fade = std::exp(-kDt / 1.5f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float p = phase.next();
        // Phase modulation by a sine of the same pitch. The index is in radians and sine() takes
        // cycles, hence the division; the 0.15 keeps some overtones once the index has died away.
        s[i] = gain[i] * body * dsp::sine(p + (index + 0.15f) * dsp::sine(p) / dsp::kTwoPi);
        index *= mellow;
        body *= fade;
    }
    return s;
}

Samples lead(int frames, float midi) {
    const std::vector<float> gain = Envelope{0.01f, 0.08f, frames}.curve();
    const float hz = dsp::midiToHz(midi);
    Samples s(gain.size());
    Biquad soften = Biquad::lowPass(4500.0f, 0.7f);
    float phase = 0.0f, inc = hz * kDt;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % 64 == 0) {  // vibrato fades in over 0.3 s
            const float t = kDt * static_cast<float>(i);
            inc = hz * kDt * (1.0f + 0.006f * std::min(1.0f, t / 0.3f) * dsp::sine(5.5f * t));
        }
        float shifted = phase + 0.35f;
        if (shifted >= 1.0f) shifted -= 1.0f;
        // Two saws 0.35 of a cycle apart subtract to a pulse: -0.35 for 65% of the cycle and 0.65
        // for the other 35%, which averages to zero.
        const float pulse = 0.5f * (dsp::sawBlep(phase, inc) - dsp::sawBlep(shifted, inc));
        s[i] = gain[i] * soften.process(pulse + 0.5f * dsp::sine(phase));
        phase += inc;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    return s;
}

Samples pluck(float midi) {
    Phase phase{0.0f, dsp::midiToHz(midi) * kDt};
    Samples s(static_cast<size_t>(dsp::frames(0.45f)));
    Biquad filter = Biquad::lowPass(3000.0f, 0.9f);
    float level = 1.0f;
    // Falls from the first frame with no hold; by the fixed end at 0.45 s the level is about
    // 0.0016.
    const float decay = std::exp(-kDt / 0.07f);
    for (float& x : s) {
        x = level * filter.process(dsp::sawBlep(phase.next(), phase.increment));
        level *= decay;
    }
    return s;
}

void echo(Bus& bus, int delayFrames, float feedback, float wet) {
    const int n = bus.frames();
    Samples l(bus.left.size()), r(bus.right.size());
    // Two trips round the loop let the repeats that cross the seam settle.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            // Reads the bus as a circle: with n = 1000 and a delay of 300, frame 100 reads frame
            // 800.
            const int back = i - delayFrames % n;
            const size_t j = static_cast<size_t>(back < 0 ? back + n : back), k = static_cast<size_t>(i);
            // The first repeat comes from the left, the next from the right, and so on.
            l[k] = 0.5f * (bus.left[j] + bus.right[j]) + feedback * r[j];
            // The right line is fed only by the left, so successive repeats have gains 1,
            // feedback, feedback squared, alternating sides.
            r[k] = feedback * l[j];
        }
    // Added only now because both passes must read the dry bus; mixing earlier would feed the
    // repeats in again as input.
    for (size_t i = 0; i < l.size(); ++i) {
        bus.left[i] += wet * l[i];
        bus.right[i] += wet * r[i];
    }
}

void duck(Bus& bus, const std::vector<int>& beats, float depth, float seconds) {
    const int n = bus.frames();
    // After four time constants only about 2% of the depth is left, so the jump back to full gain
    // is slight.
    const int span = std::min(n, dsp::frames(seconds * 4.0f));
    std::vector<float> dip(static_cast<size_t>(span));  // the gain after one beat
    for (int i = 0; i < span; ++i) dip[static_cast<size_t>(i)] = 1.0f - depth * std::exp(-kDt * static_cast<float>(i) / seconds);
    std::vector<float> gain(static_cast<size_t>(n), 1.0f);
    for (int b : beats)
        for (int i = 0; i < span; ++i) {
            // A dip near the end carries on at the loop's start. Beats must not be negative, or
            // the index would be too.
            float& g = gain[static_cast<size_t>((b + i) % n)];
            // Taking the minimum keeps overlapping dips from stacking: with depth 0.6 the gain
            // never drops below 0.4, however close the beats.
            g = std::min(g, dip[static_cast<size_t>(i)]);
        }
    for (size_t i = 0; i < gain.size(); ++i) {
        bus.left[i] *= gain[i];
        bus.right[i] *= gain[i];
    }
}

}  // namespace content::sounds::instruments
