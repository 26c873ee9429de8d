#pragma once
// Scene queries: rays, sphere sweeps and overlap tests against the colliders of a scene's
// physics world. Every query takes a layer mask (colliders on other layers are not seen) and
// says whether triggers count. Bad input (NaN, a zero direction, a negative distance or
// radius) is refused with one error line and finds nothing.
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"

namespace engine {

class Scene;
class Collider;
class RigidBody;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world position of the hit
    glm::vec3 normal{0.0f};  // surface normal there, unit
    float distance = 0.0f;   // from the origin along the (normalised) direction
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the collider's body, null for static geometry
    int triangleIndex = -1;          // mesh colliders only
};

enum class QueryTriggers { Ignore, Collide };

namespace physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The closest hit along the ray within maxDistance (infinity means unlimited).
bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
// Every collider the ray passes through, nearest first (one hit per collider).
std::vector<RaycastHit> raycastAll(Scene& scene, const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = kInfinity, LayerMask mask = LayerMask::all(),
                                   QueryTriggers triggers = QueryTriggers::Ignore);
// A sphere swept from origin along direction; the first collider it touches. Colliders the
// sphere already overlaps at the start are not reported.
bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& out,
                float maxDistance = kInfinity, LayerMask mask = LayerMask::all(),
                QueryTriggers triggers = QueryTriggers::Ignore);
// Colliders overlapping the sphere or the box (half extents, rotated).
std::vector<Collider*> overlapSphere(Scene& scene, const glm::vec3& center, float radius,
                                     LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<Collider*> overlapBox(Scene& scene, const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& rotation = glm::quat(1, 0, 0, 0), LayerMask mask = LayerMask::all(),
                                  QueryTriggers triggers = QueryTriggers::Ignore);

}  // namespace physics
}  // namespace engine
