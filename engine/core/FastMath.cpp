#include "engine/core/FastMath.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine::math {
namespace {

// The part of up orthogonal to unit d, or of right when d is vertical: opposite directions
// turn about up when they can, as math::slerp does.
glm::vec3 perpendicular(const glm::vec3& d) {
    glm::vec3 axis = glm::vec3(0.0f, 1.0f, 0.0f) - d * d.y;
    if (glm::dot(axis, axis) < 1e-12f) axis = glm::vec3(1.0f, 0.0f, 0.0f) - d * d.x;
    return glm::normalize(axis);
}

glm::quat unitOrIdentity(const glm::quat& q) {
    const float len = std::sqrt(glm::dot(q, q));
    if (!(len > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

}  // namespace

glm::vec3 fastSlerp(const glm::vec3& a, const glm::vec3& b, float t) {
    const float s = clamp01(t);
    const float lengthA = glm::length(a), lengthB = glm::length(b);
    if (!(lengthA > 1e-12f) || !(lengthB > 1e-12f)) return a + (b - a) * s;
    const glm::vec3 ua = a / lengthA, ub = b / lengthB;
    const float length = lengthA + (lengthB - lengthA) * s;
    const float along = glm::dot(ua, ub);
    // Turn ua within the plane it shares with ub; w is the unit direction 90 degrees on. The
    // angle comes from atan2 of the two legs, which stays accurate near 0 and 180 degrees.
    const glm::vec3 across = ub - ua * along;
    const float acrossLength = glm::length(across);
    glm::vec3 w;
    if (acrossLength > 1e-12f)
        w = across / acrossLength;
    else if (along > 0.0f)
        return ua * length;  // same direction
    else
        w = glm::cross(perpendicular(ua), ua);  // opposite: any plane will do
    const float turned = std::atan2(acrossLength, along) * s;
    return (ua * std::cos(turned) + w * std::sin(turned)) * length;
}

glm::quat fastNlerp(const glm::quat& a, const glm::quat& b, float t) {
    const float s = clamp01(t);
    const glm::quat qa = unitOrIdentity(a);
    glm::quat qb = unitOrIdentity(b);
    if (glm::dot(qa, qb) < 0.0f) qb = -qb;
    return unitOrIdentity(qa * (1.0f - s) + qb * s);
}

}  // namespace engine::math
