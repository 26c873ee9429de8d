/*
 * Supplies the box shape and the closest-point answer for Collider. The setters check a value,
 * store it and call shapeChanged(); a refused value leaves the old one in place, so size_ always
 * has finite, positive edges.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) {
    setSize(size);
    setCenter(center);
}

bool BoxCollider::setCenter(const glm::vec3& c) {
    if (!physics::finite(c)) {
        log::error("BoxCollider center refused: not finite");
        return false;
    }
    center_ = c;
    shapeChanged();
    return true;
}

bool BoxCollider::setSize(const glm::vec3& s) {
    if (!physics::finite(s) || s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
        log::error("BoxCollider size refused: every edge must be finite and > 0");
        return false;
    }
    size_ = s;
    shapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // abs handles mirrored objects, and the floor keeps an edge scaled to 0 from giving a flat
    // box.
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    // Half edges of 0.5 get a margin of 0.04; a shortest half edge of 0.05 gets 0.01.
    auto box = std::make_unique<btBoxShape>(physics::toBt(half));
    // Bullet keeps the outer size and rounds the corners by the margin; small boxes need a
    // small margin or they would turn inside out.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

glm::vec3 BoxCollider::closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const {
    const glm::vec3 half = size_ * glm::abs(scale) * 0.5f;
    // p is measured from the box's center in scaled lengths; a point inside comes back unchanged.
    return glm::clamp(p, -half, half);
}

}  // namespace engine
