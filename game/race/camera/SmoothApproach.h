#pragma once
// The race camera's follow filter: the exact step of a first-order follower
// (x' = k (target - x)) over one frame in which the target moved in a straight line
// from pastTarget to target. With t = frame time x k the follower converges on the
// target exponentially, keeps pace with a target at constant velocity (its offset stays
// the same from frame to frame), and gives the same path whatever the frame rate.
#include <glm/vec3.hpp>

namespace game::camera {

// The follower's position after a step of stiffness t (>= 0). At t = 0 the follower does
// not move (the limit of the filter), so the result stays finite.
glm::vec3 smoothApproach(const glm::vec3& pastPosition, const glm::vec3& pastTargetPosition,
                         const glm::vec3& targetPosition, float t);

}  // namespace game::camera
