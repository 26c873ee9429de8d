#pragma once
// The music loops' instruments and the stereo bus they play into. A bus is as long as its
// loop: notes that ring past the end wrap round to the start, so the loop is seamless.
// Voices come back as mono samples (from onset to the end of their release) so that a
// song can reuse a voice that repeats, the way a sampler would.
#include <cstdint>
#include <vector>

#include "content/sounds/Dsp.h"

namespace content::sounds::instruments {

struct Bus {
    dsp::Samples left, right;
    explicit Bus(int frames) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {}
    int frames() const { return static_cast<int>(left.size()); }
    // Adds a mono voice at frame `at`, panned from -1 (left) to 1 (right).
    void add(const dsp::Samples& voice, int at, float gain, float pan = 0.0f);
    void mix(const Bus& other, float gain);
};

// Drums: one hit each.
dsp::Samples kick();
dsp::Samples snare(std::uint32_t seed);
dsp::Samples hat(std::uint32_t seed, bool open);

// Pitched voices; `frames` is the held length, the release rings on after it.
dsp::Samples bass(int frames, float midi);                    // plucked saw over a sub sine
dsp::Samples pad(int frames, float midi, float detuneCents);  // a saw; two detuned ones make it wide
dsp::Samples electricPiano(int frames, float midi);           // an FM tine
dsp::Samples lead(int frames, float midi);                    // a soft pulse with delayed vibrato
dsp::Samples pluck(float midi);                               // a short arpeggio note

// Bus effects, applied round the loop.
void echo(Bus& bus, int delayFrames, float feedback, float wet);  // ping-pong
// Lowers the bus after each frame in `beats` (side-chain pumping under the kick).
void duck(Bus& bus, const std::vector<int>& beats, float depth, float seconds);

}  // namespace content::sounds::instruments
