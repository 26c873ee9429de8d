#pragma once
// Every shared synthesized clip, registered by the names the authored assets use: vehicle
// effects, tyre and surface loops, interface sounds, weather and music. The cars' own
// engine loops are made with the cars (content/cars/EngineSounds).
namespace content::sounds {

// Synthesizes and registers the clips (idempotent).
void registerAll();

}  // namespace content::sounds
