#pragma once
// The clip families that registerAll() gathers; each file makes one family.
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::sounds {

using Clips = std::vector<engine::ClipPtr>;

Clips vehicleLoops();     // horn, siren, reverse whine, brake squeal, nitrous, turbo (VehicleLoops.cpp)
Clips vehicleEvents();    // engine start, gear shifts, blow-offs, crashes, indicator, exhaust pops (VehicleEvents.cpp)
Clips surfaceLoops();     // tyre skid and rolling on shoulder and grass (Surfaces.cpp)
Clips interfaceSounds();  // buttons, near miss, results, bomb tick (Interface.cpp)
Clips weatherSounds();    // wind, rain, thunder (Weather.cpp)
Clips musicLoops();       // race and menu music (Music.cpp)

}  // namespace content::sounds
