/*
 * Keeps a sphere's centre and radius valid by refusing bad values before they are stored, so the
 * shape and closest-point code can rely on both.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {
float maxScale(const glm::vec3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

// A refused argument leaves the member's default in place: radius 0.5, centre at the origin.
SphereCollider::SphereCollider(float radius, const glm::vec3& center) {
    setRadius(radius);
    setCenter(center);
}

bool SphereCollider::setCenter(const glm::vec3& c) {
    if (!physics::finite(c)) {
        log::error("SphereCollider center refused: not finite");
        return false;
    }
    center_ = c;
    shapeChanged();
    return true;
}

bool SphereCollider::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0.0f) {
        log::error("SphereCollider radius refused: must be finite and > 0");
        return false;
    }
    radius_ = r;
    shapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // The floor keeps a zero scale from producing a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(radius_ * maxScale(scale), 1e-4f));
}

glm::vec3 SphereCollider::closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const float r = radius_ * maxScale(scale);
    const float d = glm::length(p);
    // p is measured from the sphere's centre. Inside points return unchanged, which also keeps d =
    // 0 out of the division; with r = 1, (4, 0, 0) becomes (1, 0, 0).
    return d <= r ? p : p * (r / d);
}

}  // namespace engine
