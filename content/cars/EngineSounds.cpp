/*
 * Renders three engine loops for a car from its figures and keeps them in the clip registry, from
 * which they are later fetched by name. registerEngineClips describes each loop as a voice,
 * synthesises it and stores it. engineClips only looks names up, so it has to run after
 * registration to find the loops.
 */
#include "content/cars/EngineSounds.h"

#include <cstdint>
#include <functional>
#include <string>

#include "content/sounds/EngineLoop.h"
#include "content/sounds/Sounds.h"
#include "content/sounds/Synth.h"
#include "engine/assets/Registry.h"

namespace content::cars {
namespace {

constexpr float kLoopSeconds = 1.0f;

// Registration and lookup both build their names here, so the two agree: Car_Sedan with On gives
// Engine_Car_Sedan_On.
std::string clipName(const CarFigures& figures, const char* part) {
    return std::string("Engine_") + figures.name + "_" + part;
}

// FNV-1a: a seed from the car's name that is the same with every standard library.
std::uint32_t seedOf(const char* name) {
    std::uint32_t h = 2166136261u;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}

// The idle loop fires this much slower than the driving loops at the same pitch.
constexpr float kIdleShare = 0.4f;

sounds::EngineVoice voiceOf(const CarFigures& f, float firingHz, float load, float unevenness, std::uint32_t part) {
    sounds::EngineVoice v;
    v.cylinders = f.cylinders;
    v.firingHz = firingHz;
    v.load = load;
    v.unevenness = unevenness * (f.crossPlane ? 1.6f : 1.0f);
    v.unevenFiring = f.crossPlane;
    v.exhaustHz = f.exhaustHz;
    // Multiplying by 4 leaves the low two bits to part (0 to 2), so one car's three loops get
    // different seeds; unsigned overflow just wraps.
    v.seed = seedOf(f.name) * 4u + part;
    return v;
}

void addIfMissing(const std::string& name, const std::function<engine::ClipPtr()>& make) {
    auto& clips = engine::ClipRegistry::instance();
    // make runs only for a missing name, so registering a car again synthesises nothing and keeps
    // the first clip.
    if (!clips.contains(name)) clips.add(name, make());
}

engine::ClipPtr loop(const std::string& name, const sounds::EngineVoice& voice, float level) {
    return sounds::loopClip(name, sounds::engineLoop(voice, kLoopSeconds), level);
}

}  // namespace

void registerEngineClips(const CarFigures& f) {
    sounds::registerAll();  // the shared starter and horn
    const float hz = f.engineHz;
    addIfMissing(clipName(f, "On"), [&] { return loop(clipName(f, "On"), voiceOf(f, hz, 1.0f, 0.08f, 0), 0.85f); });
    addIfMissing(clipName(f, "Off"), [&] { return loop(clipName(f, "Off"), voiceOf(f, hz, 0.1f, 0.15f, 1), 0.6f); });
    // A car with an engineHz of 95 idles at 95 * 0.4 = 38 Hz.
    addIfMissing(clipName(f, "Idle"),
                 [&] { return loop(clipName(f, "Idle"), voiceOf(f, hz * kIdleShare, 0.15f, 0.18f, 2), 0.6f); });
}

EngineClips engineClips(const CarFigures& figures) {
    const auto& clips = engine::ClipRegistry::instance();
    return {clips.find("Engine_Start"), clips.find(clipName(figures, "On")), clips.find(clipName(figures, "Off")),
            clips.find(clipName(figures, "Idle")), clips.find("Car_Horn")};
}

}  // namespace content::cars
