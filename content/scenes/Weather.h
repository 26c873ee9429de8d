#pragma once
// Falling rain or snow around a race camera.
namespace engine {
class SceneObject;
}

namespace content {
// m: no drop or flake comes nearer the camera than this along its view (the disc they
// fall from starts 3 m further out, room for the snow's sideways drift).
inline constexpr float kWeatherNearDepth = 3.0f;

// `dayOrNight`: 2 rain, 3 snow; other variants get nothing.
void addWeather(engine::SceneObject& camera, int dayOrNight);
}  // namespace content
