#pragma once
// Each car's engine sounds, synthesised from its engine figures (firing note, cylinders,
// exhaust resonance): seamless loops for on-throttle, off-throttle and idle, plus the shared
// starter and horn. Registered by name ("Engine_<car>_On", "Engine_<car>_Off",
// "Engine_<car>_Idle"; the shared "Engine_Start" and "Car_Horn" come with content::sounds).
#include "content/cars/CarFigures.h"
#include "engine/audio/AudioClip.h"

namespace content::cars {

struct EngineClips {
    engine::ClipPtr start, on, off, idle, horn;
};

// Makes and registers the car's clips (and the shared ones) unless already registered.
void registerEngineClips(const CarFigures& figures);
// The car's registered clips (null where not registered).
EngineClips engineClips(const CarFigures& figures);

}  // namespace content::cars
