#pragma once
// The showcase's interface and sound: a panel with a title, a button that honks and a
// slider that sets how far the fog lets you see, and music on the camera that follows it.
namespace engine {
class Scene;
}

namespace content::showcase {
void addInterfaceAndSound(engine::Scene& scene);
}
