/*
 * Designs biquad filters and edits whole sample buffers in place. Each filter factory takes its
 * cosine and alpha from one shared helper, then has the raw coefficients divided by a0, because
 * Biquad::process assumes a0 is 1. Of the buffer functions, only foldLoopSeam changes the buffer's
 * length.
 */
#include "content/sounds/Dsp.h"

#include <algorithm>

namespace content::sounds::dsp {
namespace {

struct Coefficients {
    float cosW, alpha;
};

Coefficients coefficients(float hz, float q) {
    // The clamp holds the corner between 10 Hz and 0.45 x 44100 = 19845 Hz, short of half the
    // sample rate, where alpha would reach zero. q must not be 0.
    const float w0 = kTwoPi * std::clamp(hz, 10.0f, 0.45f * kRate) / static_cast<float>(kRate);
    return {std::cos(w0), std::sin(w0) / (2.0f * q)};
}

Biquad normalised(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = a1 / a0, f.a2 = a2 / a0;
    return f;
}

}  // namespace

SineTable::SineTable() {
    // The entry at kSize closes the cycle, so sine() can read values[i + 1] even at i = 4095.
    for (int i = 0; i <= kSize; ++i) values[i] = static_cast<float>(std::sin(6.283185307179586 * i / kSize));
}

const SineTable kSineTable;

Biquad Biquad::lowPass(float hz, float q) {
    const auto [c, a] = coefficients(hz, q);
    return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highPass(float hz, float q) {
    const auto [c, a] = coefficients(hz, q);
    return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandPass(float hz, float q) {
    const auto [c, a] = coefficients(hz, q);
    return normalised(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::peak(float hz, float q, float gainDb) {
    const auto [c, a] = coefficients(hz, q);
    // Divides by 40, not 20, because the centre gain is g squared: for 9 dB, g is 1.679 and its
    // square 2.818.
    const float g = std::pow(10.0f, gainDb / 40.0f);
    return normalised(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
}

float peak(const Samples& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

void normalise(Samples& s, float target) {
    const float p = peak(s);
    if (p <= 0.0f) return;
    const float g = target / p;
    for (float& x : s) x *= g;
}

void fadeEdges(Samples& s, float inSeconds, float outSeconds) {
    const int n = static_cast<int>(s.size());
    const int in = std::min(frames(inSeconds), n);
    const int out = std::min(frames(outSeconds), n);
    for (int i = 0; i < in; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    for (int i = 0; i < out; ++i) s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

void foldLoopSeam(Samples& s, int loopFrames, int overlap) {
    overlap = std::min(overlap, loopFrames);
    for (int i = 0; i < overlap; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
        const float in = std::sin(0.5f * kPi * t), out = std::cos(0.5f * kPi * t);
        // The tail continues the loop's last frame, so frame 0 must be almost all tail: with an
        // overlap of 4, t = 0.125 gives out 0.98 and in 0.20. Missing tail frames count as
        // silence.
        const size_t head = static_cast<size_t>(i), tail = static_cast<size_t>(loopFrames + i);
        s[head] = s[head] * in + (tail < s.size() ? s[tail] : 0.0f) * out;
    }
    s.resize(static_cast<size_t>(loopFrames));
}

void addAt(Samples& dst, const Samples& src, int at, float gain, Edge edge) {
    const int n = static_cast<int>(dst.size());
    if (n == 0 || src.empty()) return;
    // A negative remainder stays negative in C++, hence the second step: at = -3 with n = 10 gives
    // 7.
    if (edge == Edge::Wrap) at = ((at % n) + n) % n;
    // Copy in runs without a per-sample bounds test: up to the end, then (wrapping) from the start.
    int from = std::max(0, -at), to = at;
    // With Cut, a negative start skips the source frames before the buffer: at = -3 gives from =
    // 3, to = 0.
    to += from;
    while (from < static_cast<int>(src.size()) && to < n) {
        const int run = std::min(static_cast<int>(src.size()) - from, n - to);
        float* out = dst.data() + to;
        const float* in = src.data() + from;
        for (int i = 0; i < run; ++i) out[i] += in[i] * gain;
        from += run;
        to += run;
        if (to == n) {
            if (edge == Edge::Cut) break;
            to = 0;
        }
    }
}

}  // namespace content::sounds::dsp
