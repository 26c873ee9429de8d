// The car's one-shot sounds: engine start, gear shifts, blow-off valves, crashes, the
// indicator relay and exhaust pops.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "content/sounds/Families.h"
#include "content/sounds/Synth.h"
#include "content/sounds/Voices.h"

namespace content::sounds {
namespace {

using dsp::Biquad;
using dsp::Samples;

int at(float seconds) { return dsp::frames(seconds); }

// The starter cranks for half a second (its whine sags on every compression stroke), the
// engine catches, flares and settles towards idle; the idle loop takes over from there.
engine::ClipPtr engineStart() {
    Samples s(static_cast<size_t>(at(1.4f)));
    const float dt = 1.0f / dsp::kRate;
    constexpr float kCatch = 0.55f;
    float motorPhase = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(at(kCatch + 0.05f)); ++i) {
        const float t = dt * static_cast<float>(i);
        const float sag = 0.5f + 0.5f * std::cos(dsp::kTwoPi * 9.0f * t);  // nine strokes a second
        const float hz = 150.0f + 60.0f * sag;
        motorPhase += hz * dt;
        motorPhase -= std::floor(motorPhase);
        const float fade = t < kCatch ? 1.0f : 1.0f - (t - kCatch) / 0.05f;
        s[i] += 0.25f * fade * (0.6f + 0.4f * sag) * dsp::sawBlep(motorPhase, hz * dt);
    }
    // Firing pulses: the rate rises from 12 to 60 a second, then settles at 30.
    dsp::Noise noise(41);
    for (float t = kCatch; t < 1.4f;) {
        const float u = t - kCatch;
        const float rate = u < 0.3f ? 12.0f + 160.0f * u : 30.0f + 30.0f * std::exp(-(u - 0.3f) * 6.0f);
        const float level = std::min(1.0f, 0.5f + 2.0f * u) * (t > 1.1f ? 0.7f : 1.0f);
        dsp::addAt(s, voices::thump(110.0f, 55.0f, 0.01f, 0.025f), at(t), level);
        dsp::addAt(s, voices::noiseBurst(noise, Biquad::lowPass(1500.0f, 0.8f), 0.006f), at(t), 0.6f * level);
        t += 1.0f / rate;
    }
    Biquad body = Biquad::lowPass(2500.0f, 0.7f);
    for (float& x : s) x = body.process(x);
    return oneShotClip("Engine_Start", std::move(s), kFullLevel, 0.002f, 0.25f);
}

// A gear change: the lever's click, a dull thump through the body and the dogs engaging.
engine::ClipPtr gearShift(const char* name, std::uint32_t seed, float clickHz, float thumpHz, float engageSeconds) {
    Samples s(static_cast<size_t>(at(0.3f)));
    dsp::Noise noise(seed);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(clickHz, 4.0f), 0.004f), 0, 1.0f);
    dsp::addAt(s, voices::thump(thumpHz * 1.5f, thumpHz, 0.01f, 0.04f), at(0.004f), 0.8f);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(clickHz * 0.7f, 5.0f), 0.006f), at(engageSeconds), 0.7f);
    dsp::addAt(s, voices::ringing(noise, 4, 1500.0f, 4000.0f, 0.02f), at(engageSeconds), 0.15f);
    return oneShotClip(name, std::move(s), 0.8f);
}

// A blow-off valve venting: a rush of air whose band falls from 3.5 to 1.2 kHz.
engine::ClipPtr blowOffHiss() {
    Samples s(static_cast<size_t>(at(0.7f)));
    dsp::Noise noise(51);
    Biquad band = Biquad::bandPass(3500.0f, 1.5f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / dsp::kRate;
        if (i % 32 == 0) band.retune(Biquad::bandPass(1200.0f + 2300.0f * std::exp(-t * 5.0f), 1.5f));
        const float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 6.0f);
        s[i] = env * band.process(noise.next());
    }
    return oneShotClip("BlowOff_1", std::move(s), 0.8f);
}

// A compressor surge: the air flutters at 22 slowing to 14 pulses a second as it dies away.
engine::ClipPtr blowOffFlutter() {
    Samples s(static_cast<size_t>(at(0.8f)));
    dsp::Noise noise(52);
    Biquad band = Biquad::bandPass(1800.0f, 1.2f), air = Biquad::highPass(4000.0f, 0.7f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / dsp::kRate;
        phase += (14.0f + 8.0f * std::exp(-t * 4.0f)) / dsp::kRate;
        const float flutter = std::pow(0.5f + 0.5f * dsp::sine(phase), 3.0f);
        const float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 4.0f);
        const float n = noise.next();
        s[i] = env * (flutter * band.process(n) + 0.15f * air.process(n));
    }
    return oneShotClip("BlowOff_2", std::move(s), 0.8f);
}

struct CrashRecipe {
    const char* name;
    std::uint32_t seed;
    float seconds;
    float bodyHz;      // the low thump of the impact
    int panels;        // metal modes ringing
    float scrape;      // seconds of grinding after the hit
    int glassShards;   // glass tinkles falling after the hit
};

// A crash: a heavy low thump, crumpling metal (crackle through ringing panel modes), a
// grinding scrape, then rattling debris and, for some, glass.
engine::ClipPtr crash(const CrashRecipe& r) {
    Samples s(static_cast<size_t>(at(r.seconds)));
    dsp::Noise noise(r.seed);
    dsp::addAt(s, voices::thump(r.bodyHz * 2.0f, r.bodyHz, 0.03f, 0.12f), 0, 1.0f);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::lowPass(600.0f, 0.7f), 0.08f), 0, 1.2f);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(2500.0f, 0.6f), 0.03f), 0, 0.9f);
    const Samples panels = voices::ringing(noise, r.panels, 300.0f, 3500.0f, 0.05f);
    for (int k = 0; k < 14; ++k)  // the crumple: repeated blows on the same panels
        dsp::addAt(s, panels, at(noise.range(0.0f, 0.25f)), noise.range(0.05f, 0.25f));
    // Grinding: band-passed noise, gated roughly, fading over the scrape.
    Biquad grind = Biquad::bandPass(1400.0f, 1.0f);
    dsp::Drift rough(r.seed + 1, 30.0f);
    const int scrapeStart = at(0.05f), scrapeFrames = std::min(at(r.scrape), static_cast<int>(s.size()) - scrapeStart);
    for (int i = 0; i < scrapeFrames; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(scrapeFrames);
        const float gate = std::max(0.0f, 0.3f + 0.8f * rough.next());
        s[static_cast<size_t>(scrapeStart + i)] += 0.35f * (1.0f - u) * gate * grind.process(noise.next());
    }
    for (int k = 0; k < 18; ++k) {  // debris settling
        const float t = 0.15f + (r.seconds - 0.5f) * std::pow(noise.uniform(), 1.5f);
        dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(noise.range(800.0f, 4000.0f), 6.0f), 0.004f), at(t),
                   noise.range(0.1f, 0.35f) * std::exp(-t * 2.0f));
    }
    for (int k = 0; k < r.glassShards; ++k) {
        const float t = noise.range(0.02f, 0.6f);
        dsp::addAt(s, voices::ringing(noise, 3, 3000.0f, 9000.0f, 0.05f), at(t), noise.range(0.05f, 0.2f));
    }
    return oneShotClip(r.name, std::move(s), kFullLevel, 0.0005f, 0.1f);
}

// The indicator relay: a sharp click with a short ring of the relay's frame.
engine::ClipPtr indicatorTick() {
    Samples s(static_cast<size_t>(at(0.05f)));
    dsp::Noise noise(61);
    dsp::addAt(s, voices::noiseBurst(noise, Biquad::bandPass(3200.0f, 2.0f), 0.0015f), 0, 1.0f);
    dsp::addAt(s, voices::thump(1250.0f, 1150.0f, 0.005f, 0.005f), 0, 0.5f);
    return oneShotClip("Indicator_Tick", std::move(s), 0.7f, 0.0002f, 0.01f);
}

// Unburnt fuel going off in the exhaust: a sharp bang with a low body, one or several.
engine::ClipPtr exhaustPop(const char* name, std::uint32_t seed, std::initializer_list<float> times) {
    Samples s(static_cast<size_t>(at(0.45f)));
    dsp::Noise noise(seed);
    float level = 1.0f;
    for (float t : times) {
        dsp::addAt(s, voices::noiseBurst(noise, Biquad::lowPass(3000.0f, 0.8f), 0.005f), at(t), level);
        dsp::addAt(s, voices::thump(140.0f, 70.0f, 0.01f, 0.035f), at(t), 0.8f * level);
        level *= 0.7f;
    }
    Biquad pipe = Biquad::peak(350.0f, 2.0f, 6.0f);
    for (float& x : s) x = pipe.process(x);
    return oneShotClip(name, std::move(s), kFullLevel, 0.0003f, 0.05f);
}

}  // namespace

Clips vehicleEvents() {
    return {
        engineStart(),
        gearShift("Gear_Shift_1", 71, 2500.0f, 90.0f, 0.06f),
        gearShift("Gear_Shift_2", 72, 3200.0f, 110.0f, 0.045f),
        blowOffHiss(),
        blowOffFlutter(),
        crash({"Crash_1", 81, 1.3f, 55.0f, 10, 0.35f, 0}),
        crash({"Crash_2", 82, 1.5f, 65.0f, 8, 0.2f, 12}),
        crash({"Crash_3", 83, 1.8f, 45.0f, 14, 0.8f, 4}),
        indicatorTick(),
        exhaustPop("Exhaust_Pop_1", 91, {0.0f}),
        exhaustPop("Exhaust_Pop_2", 92, {0.0f, 0.07f, 0.15f}),
    };
}

}  // namespace content::sounds
