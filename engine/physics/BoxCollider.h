#pragma once
// A box around `center` (object space) with edge lengths `size`, along the object's axes.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& center() const { return center_; }
    bool setCenter(const glm::vec3& c);  // NaN refused with one error line
    const glm::vec3& size() const { return size_; }
    bool setSize(const glm::vec3& s);  // every edge > 0, finite

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localCenter() const override { return center_; }
    glm::vec3 closestPointLocal(const glm::vec3& p, const glm::vec3& scale) const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
