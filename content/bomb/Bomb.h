#pragma once
// Bomb-mode content: the bomb carried by the bomb car (a casing with a blinking lamp),
// its tick sound "Bomb_Tick" and the "Explosion" effect the player handler spawns when
// the charge runs out. The game properties name the clip and the effect.
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

namespace content {

inline constexpr const char* kBombTickClip = "Bomb_Tick";
inline constexpr const char* kExplosionTemplate = "Explosion";
inline constexpr float kExplosionLifetime = 3.0f;  // s until the effect removes itself

// Registers the tick clip and the explosion template (called by registerContent).
void registerBombContent();

// Adds a bomb (BL_Bomb, casing and a lamp child) to a car at this car-local point.
engine::SceneObject& addBomb(engine::SceneObject& car, const glm::vec3& at);

}  // namespace content
