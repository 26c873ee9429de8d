#pragma once
// Short synthesized voices shared by the effects and the drum kit: pitched thumps, filtered
// noise bursts and inharmonic ringing (metal, glass). Each returns its own samples, from
// onset until it has decayed below -70 dB; callers mix them in with dsp::addAt.
#include "content/sounds/Dsp.h"

namespace content::sounds::voices {

// A sine whose pitch glides exponentially from `startHz` to `endHz` (time constant
// `glideSeconds`) under an exponential decay: kicks, body thumps, pops.
dsp::Samples thump(float startHz, float endHz, float glideSeconds, float decaySeconds);
// Noise shaped by a filter under an exponential decay, with a `attackSeconds` linear rise.
dsp::Samples noiseBurst(dsp::Noise& noise, dsp::Biquad filter, float decaySeconds, float attackSeconds = 0.0f);
// `count` decaying sines at random frequencies in [loHz, hiHz] with random levels and decays
// around `decaySeconds`: struck metal panels, glass.
dsp::Samples ringing(dsp::Noise& noise, int count, float loHz, float hiHz, float decaySeconds);

}  // namespace content::sounds::voices
