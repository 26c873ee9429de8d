#pragma once
// Falling rain or snow around a race camera.
namespace engine {
class SceneObject;
}

namespace content {
// `dayOrNight`: 2 rain, 3 snow; other variants get nothing.
void addWeather(engine::SceneObject& camera, int dayOrNight);
}  // namespace content
