#pragma once
// The sky, fog, ambient light and sun of a race scene's lighting variant.
namespace engine {
class Scene;
}

namespace content {
// `dayOrNight`: 0 day, 1 night, 2 rain, 3 snow.
void applyRaceLook(engine::Scene& scene, int dayOrNight);
}  // namespace content
