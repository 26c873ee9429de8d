#include "game/race/camera/SmoothApproach.h"

#include <cmath>

namespace game::camera {

glm::vec3 smoothApproach(const glm::vec3& pastPosition, const glm::vec3& pastTargetPosition,
                         const glm::vec3& targetPosition, float t) {
    // Written as target - v + (past - pastTarget + v) e^-t with v = (target - pastTarget) / t,
    // this divides by t; rearranged, only (1 - e^-t) / t is needed, which tends to 1 as t
    // goes to 0 and is computed without cancellation for small t.
    const float decay = std::exp(-t);
    const float gain = t > 1e-4f ? -std::expm1(-t) / t : 1.0f - 0.5f * t;
    return targetPosition + (pastPosition - pastTargetPosition) * decay -
           (targetPosition - pastTargetPosition) * gain;
}

}  // namespace game::camera
