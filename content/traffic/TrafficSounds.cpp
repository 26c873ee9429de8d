#include "content/traffic/TrafficSounds.h"

#include <cmath>
#include <string>

#include "content/sounds/Synth.h"
#include "engine/assets/Registry.h"
#include "engine/core/Math.h"

namespace content::traffic {
namespace {

constexpr float kLoopSeconds = 0.5f;

// A firing note with two harmonics under a slow pulse of `strokes` beats a second. Both are
// whole cycles per loop, so the loop joins without a click.
engine::ClipPtr hum(const std::string& name, float hz, float strokes, float level) {
    const float f = std::round(hz * kLoopSeconds) / kLoopSeconds;
    const float beat = std::round(strokes * kLoopSeconds) / kLoopSeconds;
    const int n = static_cast<int>(kLoopSeconds * sounds::dsp::kRate);
    sounds::dsp::Samples samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / sounds::dsp::kRate;
        const float w = 2.0f * engine::math::kPi * f * t;
        const float tone = std::sin(w) + 0.4f * std::sin(2.0f * w + 0.3f) + 0.2f * std::sin(3.0f * w);
        const float pulse = 0.7f + 0.3f * std::abs(std::sin(engine::math::kPi * beat * t));
        samples[static_cast<size_t>(i)] = tone * pulse;
    }
    return sounds::loopClip(name, std::move(samples), level);
}

void addIfMissing(const char* name, float hz, float strokes, float level) {
    auto& clips = engine::ClipRegistry::instance();
    if (!clips.contains(name)) clips.add(name, hum(name, hz, strokes, level));
}

}  // namespace

void registerTrafficSounds() {
    addIfMissing(kEngineClip, 48.0f, 8.0f, 0.5f);
    addIfMissing(kHeavyEngineClip, 30.0f, 4.0f, 0.6f);
}

}  // namespace content::traffic
