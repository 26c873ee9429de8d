/*
 * Supplies the capsule shape and the closest-point answer for Collider, both from the radius and
 * half length that scaled() works out, so the two agree on the size. A setter that refuses a value
 * keeps the old one; an accepted value goes through shapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center) {
    setRadius(radius);
    setHeight(height);
    setDirection(direction);
    setCenter(center);
}

bool CapsuleCollider::setCenter(const glm::vec3& c) {
    if (!physics::finite(c)) {
        log::error("CapsuleCollider center refused: not finite");
        return false;
    }
    center_ = c;
    shapeChanged();
    return true;
}

bool CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r) || r <= 0.0f) {
        log::error("CapsuleCollider radius refused: must be finite and > 0");
        return false;
    }
    radius_ = r;
    shapeChanged();
    return true;
}

bool CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h) || h < 0.0f) {
        log::error("CapsuleCollider height refused: must be finite and >= 0");
        return false;
    }
    height_ = h;
    shapeChanged();
    return true;
}

bool CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        log::error("CapsuleCollider direction " + std::to_string(axis) + " refused: 0 (x), 1 (y) or 2 (z)");
        return false;
    }
    direction_ = axis;
    shapeChanged();
    return true;
}

void CapsuleCollider::scaled(const glm::vec3& scale, float& radius, float& halfLength) const {
    const glm::vec3 s = glm::abs(scale);
    // a is the long axis, b and c the two across it; direction 1 gives y, z and x.
    const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    // A capsule stays round, so the larger cross scale sets the radius. Radius 0.5 and height 2
    // along y under scale (1, 2, 3) give a radius of 1.5 and a half length of 0.5 * 2 * 2 - 1.5 =
    // 0.5.
    radius = std::max(radius_ * std::max(s[b], s[c]), 1e-4f);
    halfLength = std::max(0.0f, 0.5f * height_ * s[a] - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    float r, h;
    scaled(scale, r, h);
    // Bullet has a class for each axis, and its height leaves out the caps.
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, 2.0f * h);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, 2.0f * h);
        default:
            return std::make_unique<btCapsuleShape>(r, 2.0f * h);
    }
}

glm::vec3 CapsuleCollider::closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const {
    float r, h;
    scaled(scale, r, h);
    glm::vec3 q(0.0f);
    q[direction_] = std::clamp(p[direction_], -h, h);
    const glm::vec3 d = p - q;
    const float len = glm::length(d);
    // A point on the axis has len 0 and takes the first branch, so the division never sees zero.
    return len <= r ? p : q + d * (r / len);
}

}  // namespace engine
