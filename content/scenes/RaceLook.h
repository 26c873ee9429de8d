#pragma once
// The sky, fog, ambient light and sun of a race scene's lighting variant.
namespace engine {
class Scene;
}

namespace content {
// `dayOrNight`: 0 day, 1 night, 2 rain, 3 snow.
void applyRaceLook(engine::Scene& scene, int dayOrNight);

// m: how far a race camera of that variant draws. The fog (the sky's horizon colour, by
// distance from the camera) is complete there, so nothing beyond it could show; drawing
// it would only shade pixels the fog paints over.
float raceViewDistance(int dayOrNight);
}  // namespace content
