#pragma once
// Single-precision versions of the vector slerp and the rotation nlerp, for pulls that run
// for every vehicle every physics step. They follow the same paths as math::slerp and
// math::nlerp (clamped t, the same degenerate cases) and stay within a few float roundings of
// them; they differ only in working in float, which avoids the double trigonometry.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

glm::vec3 fastSlerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::quat fastNlerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace engine::math
