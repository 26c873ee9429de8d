#pragma once
// A full race interface for measuring the renderer with the race-sized scene: score and
// combo panels, distance and time, a speed gauge with its digits and gear, a boost bar,
// a pause button and the touch controls (steering arrows, brake and throttle pedals).
// Its numbers change every frame, as a race's do, so the text is laid out anew each
// frame.
namespace engine {
class Scene;
}

namespace content::showcase {

// Returns how many graphics (images and texts) it made.
int addRaceSizedHud(engine::Scene& scene);

}  // namespace content::showcase
