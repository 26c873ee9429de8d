#pragma once
// Signal-processing building blocks for the synthesized clips: seeded noise, a sine table,
// band-limited oscillators, biquad filters and buffer operations (normalising, fades,
// seamless loop seams). Everything is deterministic: the same seed gives the same samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::sounds::dsp {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;

using Samples = std::vector<float>;

inline int frames(float seconds) { return static_cast<int>(std::lround(seconds * static_cast<float>(kRate))); }
inline float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// White noise from xorshift32: cheap enough per sample and identical on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    std::uint32_t bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform() { return static_cast<float>(bits() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float next() { return uniform() * 2.0f - 1.0f; }                                       // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t state_;
};

// A table of one sine cycle for sine() below.
struct SineTable {
    static constexpr int kSize = 4096;
    float values[kSize + 1];
    SineTable();
};
extern const SineTable kSineTable;

// sin(2 pi cycles) from the table with linear interpolation (error below 1e-6); inline
// because the synthesis calls it millions of times.
inline float wrapCycles(float cycles) {  // the fraction in [0, 1), cheaper than std::floor
    const float whole = static_cast<float>(static_cast<long long>(cycles));
    const float frac = cycles - whole;
    return frac < 0.0f ? frac + 1.0f : frac;
}

inline float sine(float cycles) {
    const float x = wrapCycles(cycles) * static_cast<float>(SineTable::kSize);
    int i = static_cast<int>(x);
    i = i < SineTable::kSize ? i : SineTable::kSize - 1;
    const float frac = x - static_cast<float>(i);
    return kSineTable.values[i] + frac * (kSineTable.values[i + 1] - kSineTable.values[i]);
}

// A band-limited sawtooth (PolyBLEP) at a phase in cycles and an increment per sample.
inline float sawBlep(float phase, float increment) {
    float v = 2.0f * phase - 1.0f;
    if (phase < increment) {
        const float t = phase / increment;
        v -= t + t - t * t - 1.0f;
    } else if (phase > 1.0f - increment) {
        const float t = (phase - 1.0f) / increment;
        v -= t * t + t + t + 1.0f;
    }
    return v;
}

// One biquad section (the audio-EQ cookbook forms), transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    static Biquad lowPass(float hz, float q);
    static Biquad highPass(float hz, float q);
    static Biquad bandPass(float hz, float q);  // 0 dB at the centre
    static Biquad peak(float hz, float q, float gainDb);

    float process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    // Keeps the state, changes the response (for swept filters).
    void retune(const Biquad& other) {
        b0 = other.b0, b1 = other.b1, b2 = other.b2, a1 = other.a1, a2 = other.a2;
    }
};

// A one-pole low-pass smoother: y += k (x - y).
struct OnePole {
    float k = 1.0f, y = 0.0f;
    static OnePole at(float hz) { return {1.0f - std::exp(-kTwoPi * hz / static_cast<float>(kRate)), 0.0f}; }
    float process(float x) { return y += k * (x - y); }
};

// A slowly wandering value of roughly unit spread: white noise smoothed by a one-pole
// low-pass at `hz` and scaled back up by the spread the smoothing takes away.
class Drift {
public:
    Drift(std::uint32_t seed, float hz) : noise_(seed), smooth_(OnePole::at(hz)), scale_(std::sqrt(6.0f / smooth_.k)) {}
    float next() { return scale_ * smooth_.process(noise_.next()); }

private:
    Noise noise_;
    OnePole smooth_;
    float scale_;
};

// ---- Buffers ----------------------------------------------------------------------------

float peak(const Samples& s);
// Scales so the largest magnitude is `target` (a silent buffer stays silent).
void normalise(Samples& s, float target);
// Linear fade-in over the first and fade-out over the last seconds: one-shots start and end at 0.
void fadeEdges(Samples& s, float inSeconds, float outSeconds);
// `s` holds loopFrames + overlap frames of a continuous signal; folds the overlap onto the
// head with an equal-power crossfade and drops it, so the loop's end runs on into its start.
void foldLoopSeam(Samples& s, int loopFrames, int overlap);
// A loop of `loopFrames` from a generator of a continuous noisy signal: it draws
// `overlap` frames more and folds them onto the head (foldLoopSeam).
template <class Generator>
Samples seamlessLoop(int loopFrames, int overlap, Generator next) {
    Samples s(static_cast<size_t>(loopFrames + overlap));
    for (float& x : s) x = next();
    foldLoopSeam(s, loopFrames, overlap);
    return s;
}
// Runs a filter over a periodic buffer as if it had been playing forever: the filter first
// warms up on the buffer's last quarter second (far longer than any of our filters rings),
// so the filtered loop stays seamless.
template <class Filter>
void filterCircular(Samples& s, Filter& f) {
    const size_t warm = std::min(s.size(), static_cast<size_t>(kRate / 4));
    for (size_t i = s.size() - warm; i < s.size(); ++i) f.process(s[i]);
    for (float& x : s) x = f.process(x);
}
// Adds `src` into `dst` from frame `at`; past the end it wraps round to the start (for loops)
// or is cut off.
enum class Edge { Cut, Wrap };
void addAt(Samples& dst, const Samples& src, int at, float gain = 1.0f, Edge edge = Edge::Cut);

}  // namespace content::sounds::dsp
