/*
 * Builds voices sample by sample, lowering the amplitude by a constant factor per frame, in
 * buffers that decayFrames sizes to eight time constants. noiseBurst and ringing advance the
 * caller's noise source, so the order of calls changes what later voices sound like.
 */
#include "content/sounds/Voices.h"

#include <algorithm>

namespace content::sounds::voices {
namespace {

// Frames until an exponential decay with this time constant falls below -70 dB.
int decayFrames(float decaySeconds) { return std::max(1, dsp::frames(decaySeconds * 8.0f)); }

}  // namespace

dsp::Samples thump(float startHz, float endHz, float glideSeconds, float decaySeconds) {
    dsp::Samples s(static_cast<size_t>(decayFrames(decaySeconds)));
    const float dt = 1.0f / dsp::kRate;
    // The floor keeps a zero glide time from dividing by zero; `decaySeconds` has no floor and
    // must be above zero.
    const float glide = std::exp(-dt / std::max(glideSeconds, 1e-4f));
    const float decay = std::exp(-dt / decaySeconds);
    float hz = startHz, phase = 0.0f, amp = 1.0f;
    for (float& x : s) {
        x = amp * dsp::sine(phase);
        phase += hz * dt;
        phase -= std::floor(phase);
        hz = endHz + (hz - endHz) * glide;
        amp *= decay;
    }
    return s;
}

dsp::Samples noiseBurst(dsp::Noise& noise, dsp::Biquad filter, float decaySeconds, float attackSeconds) {
    const int attack = dsp::frames(attackSeconds);
    dsp::Samples s(static_cast<size_t>(attack + decayFrames(decaySeconds)));
    const float decay = std::exp(-1.0f / (decaySeconds * dsp::kRate));
    float amp = 1.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        // With no attack the first branch is never taken, so nothing is divided by zero frames.
        // The amplitude holds at 1 until the rise ends.
        const float rise = static_cast<int>(i) < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        if (static_cast<int>(i) >= attack) amp *= decay;
        s[i] = filter.process(noise.next()) * amp * rise;
    }
    return s;
}

dsp::Samples ringing(dsp::Noise& noise, int count, float loHz, float hiHz, float decaySeconds) {
    // Half as long again because tau below can reach 1.5 times `decaySeconds`.
    dsp::Samples s(static_cast<size_t>(decayFrames(decaySeconds * 1.5f)));
    const float dt = 1.0f / dsp::kRate;
    for (int m = 0; m < count; ++m) {
        // Spreads the modes evenly in pitch, not in hertz: between 300 and 3500 Hz a draw of 0.5
        // gives about 1025 Hz.
        const float hz = loHz * std::pow(hiHz / loHz, noise.uniform());
        const float level = noise.range(0.3f, 1.0f);
        const float tau = decaySeconds * noise.range(0.5f, 1.5f);
        const float decay = std::exp(-dt / tau);
        const float phase0 = noise.uniform();
        const size_t n = std::min(s.size(), static_cast<size_t>(decayFrames(tau)));
        float amp = level;
        for (size_t i = 0; i < n; ++i) {
            s[i] += amp * dsp::sine(phase0 + hz * dt * static_cast<float>(i));
            amp *= decay;
        }
    }
    return s;
}

}  // namespace content::sounds::voices
