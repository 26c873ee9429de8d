#include "content/cars/EngineSounds.h"

#include <cmath>
#include <string>

#include "content/sounds/Synth.h"
#include "engine/assets/Registry.h"
#include "engine/core/Math.h"

namespace content::cars {
namespace {

constexpr float kLoopSeconds = 0.5f;

std::string clipName(const CarFigures& figures, const char* part) {
    return std::string("Engine_") + figures.name + "_" + part;
}

// A firing note with a few harmonics; `rough` adds the uneven pulse of an engine on load.
// The note is rounded to whole cycles per loop so the loop is seamless.
engine::ClipPtr engineTone(const std::string& name, float hz, float rough, float level) {
    const float cycles = std::round(hz * kLoopSeconds);
    const float f = cycles / kLoopSeconds;
    return synth::render(name, kLoopSeconds, [f, rough, level](float t) {
        const float w = 2.0f * engine::math::kPi * f * t;
        const float tone = std::sin(w) + 0.5f * std::sin(2.0f * w) + 0.25f * std::sin(3.0f * w + 0.5f);
        const float pulse = 1.0f - rough + rough * std::abs(std::sin(0.5f * w));
        return level * tone * pulse / 1.75f;
    });
}

void addIfMissing(const std::string& name, const std::function<engine::ClipPtr()>& make) {
    auto& clips = engine::ClipRegistry::instance();
    if (!clips.contains(name)) clips.add(name, make());
}

}  // namespace

void registerEngineClips(const CarFigures& figures) {
    const float hz = figures.engineHz;
    addIfMissing(clipName(figures, "On"), [&] { return engineTone(clipName(figures, "On"), hz, 0.5f, 0.8f); });
    addIfMissing(clipName(figures, "Off"), [&] { return engineTone(clipName(figures, "Off"), hz, 0.2f, 0.5f); });
    addIfMissing(clipName(figures, "Idle"),
                 [&] { return engineTone(clipName(figures, "Idle"), hz * 0.5f, 0.3f, 0.5f); });
    addIfMissing("Engine_Start", [] {
        return synth::render("Engine_Start", 1.0f, [](float t) {
            const float f = 20.0f + 30.0f * t;  // the starter winds up
            const float pulse = std::abs(std::sin(engine::math::kPi * 12.0f * t));  // 12 strokes a second
            return 0.6f * std::sin(2.0f * engine::math::kPi * f * t) * pulse;
        });
    });
    addIfMissing("Car_Horn", [] {
        return synth::render("Car_Horn", kLoopSeconds, [](float t) {
            const float w = 2.0f * engine::math::kPi * t;
            return 0.4f * (std::sin(w * 400.0f) + std::sin(w * 500.0f));
        });
    });
}

EngineClips engineClips(const CarFigures& figures) {
    const auto& clips = engine::ClipRegistry::instance();
    return {clips.find("Engine_Start"), clips.find(clipName(figures, "On")), clips.find(clipName(figures, "Off")),
            clips.find(clipName(figures, "Idle")), clips.find("Car_Horn")};
}

}  // namespace content::cars
