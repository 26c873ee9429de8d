#pragma once
// A high-pass filter on the sound sources of its object: frequencies below the cut-off
// are taken out, with a resonance peak of resonanceQ at the cut-off. The model passes
// the values on in each Voice; the backend does the filtering. An object uses its first
// enabled filter.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class HighPassFilter : public ComponentT<HighPassFilter> {
public:
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kMaxCutoff = 22000.0f;
    static constexpr float kMinResonance = 1.0f;
    static constexpr float kMaxResonance = 10.0f;

    float cutoffFrequency() const { return settings_.cutoffFrequency; }
    // Hz, 10..22000; NaN refused, others clamped, each with one log line.
    bool setCutoffFrequency(float hz);
    float resonanceQ() const { return settings_.resonanceQ; }
    // 1..10; NaN refused, others clamped, each with one log line.
    bool setResonanceQ(float q);

    const HighPassSettings& settings() const { return settings_; }

private:
    HighPassSettings settings_;
};

}  // namespace engine
