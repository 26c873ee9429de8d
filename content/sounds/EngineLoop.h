#pragma once
// A combustion engine's sound as a seamless loop. The exhaust hears one pressure pulse per
// firing; the pulses of a cycle (two crank turns) differ a little from cylinder to cylinder,
// which gives the sub-harmonic burble, and a little from cycle to cycle, which keeps the
// loop from buzzing. The pulses ring through the exhaust's resonances; under load they are
// sharper and carry combustion noise, so the sound is brighter.
#include <cstdint>

#include "content/sounds/Dsp.h"

namespace content::sounds {

struct EngineVoice {
    int cylinders = 4;
    float firingHz = 90.0f;  // firing pulses per second at pitch 1
    float load = 1.0f;       // 0 coasting .. 1 full throttle
    float unevenness = 0.1f; // cylinder-to-cylinder and cycle-to-cycle variation
    bool unevenFiring = false;  // a cross-plane V8's uneven intervals within each bank
    float exhaustHz = 420.0f;   // the pipe's main resonance
    std::uint32_t seed = 1;
};

// About `seconds` long; rounded to whole engine cycles so the loop is seamless.
dsp::Samples engineLoop(const EngineVoice& voice, float seconds);

}  // namespace content::sounds
