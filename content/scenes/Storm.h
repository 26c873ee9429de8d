#pragma once
// Lightning over the rain scene: a Lightning component with the thunder clip, and a flash
// under the race camera that lights the scene from above and brightens the whole view
// while it lasts.
namespace engine {
class SceneObject;
}

namespace content {
void addLightning(engine::SceneObject& camera);
}  // namespace content
