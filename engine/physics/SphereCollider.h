#pragma once
// A sphere around `center` (object space). With a non-uniform scale the largest axis wins.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    bool setCenter(const glm::vec3& c);
    float radius() const { return radius_; }
    bool setRadius(float r);  // > 0, finite

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
