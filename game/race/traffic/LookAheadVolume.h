#pragma once
// The shape of a traffic vehicle's look-ahead volume, worked out from its body collider:
// half as wide again as the body, as tall, and four body lengths long, starting at the
// rear of the body so it reaches three body lengths ahead of the front.
#include <glm/glm.hpp>

namespace game::traffic {

struct LookAheadBox {
    glm::vec3 size{0.0f};    // m, in the volume object's axes
    glm::vec3 center{0.0f};  // m, the box centre in the volume object's space
};

// bodySize is the body collider's size. The volume object sits at the centre of the body
// box (its collider's centre offset included), so the box is only pushed forward by half its
// length less half the body's; adding the collider's centre offset again would move the
// volume off the body whenever that offset is not zero.
inline LookAheadBox lookAheadBox(const glm::vec3& bodySize) {
    LookAheadBox box;
    box.size = {bodySize.x * 1.5f, bodySize.y, bodySize.z * 4.0f};
    box.center = {0.0f, 0.0f, box.size.z * 0.5f - bodySize.z * 0.5f};
    return box;
}

}  // namespace game::traffic
