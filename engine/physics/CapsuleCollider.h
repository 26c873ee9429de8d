#pragma once
// A capsule around `center` (object space): `height` is the whole length including both caps,
// along the object's x (direction 0), y (1, the default) or z (2) axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    bool setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    bool setRadius(float r);  // > 0, finite
    float height() const { return height_; }
    bool setHeight(float h);  // >= 0, finite; below 2 * radius the capsule is a sphere
    int direction() const { return direction_; }
    bool setDirection(int axis);  // 0, 1 or 2

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    // Radius and half length of the straight part after scaling.
    void scaled(const glm::vec3& scale, float& radius, float& halfLength) const;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
