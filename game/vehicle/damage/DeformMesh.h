#pragma once
// Denting of one mesh for one contact: vertices within damageRadius of a contact point
// move by the dent vector, scaled down linearly with distance, plus a fixed per-vertex
// jitter, and never further than maximumDamage from their undamaged place.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game::damage {

struct DentShape {
    glm::vec3 localVector{0.0f};      // dent direction and depth, metres
    float cos = 1.0f;                 // how squarely the hit lands, 0..1
    float damageRadius = 0.5f;        // metres, mesh-local
    float randomizeVertices = 1.0f;   // jitter strength
    float maximumDamage = 0.5f;       // metres; <= 0 unlimited
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
};

// Dents `vertices` (mesh-local) around each of `contactsLocal` (mesh-local points).
void DeformMesh(std::vector<glm::vec3>& vertices, const std::vector<glm::vec3>& original,
                const std::vector<glm::vec3>& contactsLocal, const DentShape& shape);

}  // namespace game::damage
