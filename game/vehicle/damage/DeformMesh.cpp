/*
 * Pushes the vertices around each contact point in place, using only the arguments and keeping no
 * state between calls. Contacts are applied one after another, so a later one measures its
 * distances from vertices the earlier ones have already moved. Each moved vertex is then pulled
 * back within the damage limit before the next contact.
 */
#include "game/vehicle/damage/DeformMesh.h"

#include <cmath>

#include "engine/core/Math.h"

namespace game::damage {
namespace {

// A fixed function of the vertex's place, so the same dent always looks the same.
glm::vec3 jitter(const glm::vec3& x, float strength) {
    const glm::vec3 j{std::sin(x.y * 1000.0f), std::sin(x.z * 1000.0f), std::sin(x.x * 100.0f)};
    // Scaling to a fixed length makes only the direction vary: a strength of 1 shifts by 0.002.
    return engine::math::normalizedOrZero(j) * strength / 500.0f;
}

// Keeps the direction of the move and shortens it: with a limit of 0.5, a vertex moved 0.8 ends
// 0.5 from its original place.
glm::vec3 limited(const glm::vec3& x, const glm::vec3& original, float maximumDamage) {
    if (maximumDamage <= 0.0f) return x;
    const glm::vec3 moved = x - original;
    if (glm::length(moved) <= maximumDamage) return x;
    return original + engine::math::normalizedOrZero(moved) * maximumDamage;
}

}  // namespace

void DeformMesh(std::vector<glm::vec3>& vertices, const std::vector<glm::vec3>& original,
                const std::vector<glm::vec3>& contactsLocal, const DentShape& shape) {
    if (shape.damageRadius <= 0.0f) return;
    for (const glm::vec3& p : contactsLocal) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            glm::vec3& x = vertices[i];
            const float d = glm::length(p - x);
            if (d >= shape.damageRadius) continue;
            // With a radius of 0.5, a vertex 0.1 away gets 0.8 of the dent vector, then scaled by
            // cos.
            const glm::vec3 offset = shape.localVector * (shape.damageRadius - d) / shape.damageRadius * shape.cos;
            x += shape.rot * (offset + jitter(x, shape.randomizeVertices));
            // Vertices without a recorded original are dented but not limited.
            if (i < original.size()) x = limited(x, original[i], shape.maximumDamage);
        }
    }
}

}  // namespace game::damage
