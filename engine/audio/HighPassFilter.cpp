/*
 * Both setters hand their value to checkRange and store what comes back unless it was refused, so
 * a clamped number is kept even though the setter returns false.
 */
#include "engine/audio/HighPassFilter.h"

#include "engine/audio/Checks.h"

namespace engine {

bool HighPassFilter::setCutoffFrequency(float hz) {
    const auto r = audio::checkRange(hz, kMinCutoff, kMaxCutoff, "High-pass cut-off", name());
    if (r != audio::Checked::Refused) settings_.cutoffFrequency = hz;
    return r == audio::Checked::Taken;
}

bool HighPassFilter::setResonanceQ(float q) {
    const auto r = audio::checkRange(q, kMinResonance, kMaxResonance, "High-pass resonance", name());
    if (r != audio::Checked::Refused) settings_.resonanceQ = q;
    return r == audio::Checked::Taken;
}

}  // namespace engine
