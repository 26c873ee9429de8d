#include "engine/core/Math.h"

// Vector and rotation work is done in double and rounded once at the end: the inputs are floats,
// so this keeps near-parallel and near-opposite cases accurate without special tolerances.
namespace engine::math {
namespace {

using dvec3 = glm::dvec3;
using dquat = glm::dquat;

constexpr double kDegToRadD = 3.14159265358979323846 / 180.0;
constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;

dvec3 toDouble(const glm::vec3& v) { return dvec3(v); }
glm::vec3 toFloat(const dvec3& v) { return glm::vec3(v); }
dquat toDouble(const glm::quat& q) { return dquat(q.w, q.x, q.y, q.z); }
glm::quat toFloat(const dquat& q) {
    return glm::quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                     static_cast<float>(q.z));
}

// Unit quaternion along q; identity for a zero quaternion.
dquat normalizedRotation(const dquat& q) {
    const double len = std::sqrt(glm::dot(q, q));
    if (!(len > 0.0)) return dquat(1.0, 0.0, 0.0, 0.0);
    return dquat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// A unit vector perpendicular to unit d: the part of up orthogonal to d, or of right when d is
// vertical. Used as the turning axis between opposite directions, so they turn about up.
dvec3 preferredPerpendicular(const dvec3& d) {
    dvec3 axis = dvec3(0.0, 1.0, 0.0) - d * d.y;
    if (glm::dot(axis, axis) < 1e-12) axis = dvec3(1.0, 0.0, 0.0) - d * d.x;
    return glm::normalize(axis);
}

// Angle in radians between two (non-zero) directions; accurate also near 0 and 180 degrees.
double angleBetween(const dvec3& a, const dvec3& b) {
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

// e^-x for the spring: a rational approximation that stays in (0, 1] for every x >= 0.
float springDecay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scalars

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = springDecay(omega * deltaTime);

    // Limit how far the spring pulls by moving the target closer, which caps the speed.
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float pulledTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = pulledTarget + (change + temp) * decay;

    // A coarse step can carry the value past the target; stop on it instead.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = springDecay(omega * deltaTime);

    const glm::vec3 change = clampMagnitude(current - target, std::max(0.0f, maxSpeed) * smoothTime);
    const glm::vec3 pulledTarget = current - change;

    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = pulledTarget + (change + temp) * decay;

    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Vectors

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 to = target - current;
    const float distance = glm::length(to);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + to * (maxDistance / distance);
}

glm::vec3 clampMagnitude(const glm::vec3& v, float maxLength) {
    if (!(maxLength > 0.0f)) return glm::vec3(0.0f);
    const double length = glm::length(toDouble(v));
    if (length <= maxLength) return v;
    return toFloat(toDouble(v) * (static_cast<double>(maxLength) / length));
}

glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const dvec3 d = toDouble(v);
    const double length = glm::length(d);
    if (!(length > 1e-5)) return glm::vec3(0.0f);
    return toFloat(d / length);
}

float angle(const glm::vec3& a, const glm::vec3& b) {
    // atan2 of (0, 0) is 0, so zero vectors need no special case.
    return static_cast<float>(angleBetween(toDouble(a), toDouble(b)) * kRadToDegD);
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const double turn = glm::dot(toDouble(axis), glm::cross(toDouble(from), toDouble(to)));
    const float unsignedAngle = angle(from, to);
    return turn < 0.0 ? -unsignedAngle : unsignedAngle;
}

glm::vec3 project(const glm::vec3& v, const glm::vec3& onNormal) {
    const dvec3 n = toDouble(onNormal);
    const double nn = glm::dot(n, n);
    if (!(nn > 1e-30)) return glm::vec3(0.0f);
    return toFloat(n * (glm::dot(toDouble(v), n) / nn));
}

glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    return v - project(v, planeNormal);
}

glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    const double s = clamp01(t);
    const dvec3 da = toDouble(a);
    const dvec3 db = toDouble(b);
    const double lengthA = glm::length(da);
    const double lengthB = glm::length(db);
    if (!(lengthA > 1e-12) || !(lengthB > 1e-12)) return toFloat(da + (db - da) * s);

    const dvec3 ua = da / lengthA;
    const dvec3 ub = db / lengthB;
    const double length = lengthA + (lengthB - lengthA) * s;
    const double theta = angleBetween(ua, ub);

    // Turn ua within the plane it shares with ub; w is the unit direction 90 degrees on.
    const dvec3 across = ub - ua * glm::dot(ua, ub);
    const double acrossLength = glm::length(across);
    dvec3 w;
    if (acrossLength > 1e-12) {
        w = across / acrossLength;
    } else if (glm::dot(ua, ub) > 0.0) {
        return toFloat(ua * length);  // same direction
    } else {
        w = glm::cross(preferredPerpendicular(ua), ua);  // opposite: any plane will do
    }
    const double turned = theta * s;
    return toFloat((ua * std::cos(turned) + w * std::sin(turned)) * length);
}

// ---------------------------------------------------------------------------------------------
// Rotations

glm::quat euler(float x, float y, float z) {
    const dquat qx = glm::angleAxis(x * kDegToRadD, dvec3(1.0, 0.0, 0.0));
    const dquat qy = glm::angleAxis(y * kDegToRadD, dvec3(0.0, 1.0, 0.0));
    const dquat qz = glm::angleAxis(z * kDegToRadD, dvec3(0.0, 0.0, 1.0));
    return toFloat(qy * qx * qz);
}

glm::quat euler(const glm::vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }

glm::vec3 eulerAngles(const glm::quat& q) {
    // With R = Ry * Rx * Rz, the basis vectors R turns +x, +y, +z into are
    //   forward f = (cos x sin y, -sin x, cos x cos y)
    //   right   r = Ry * (cos z, sin z cos x, sin z sin x)
    //   up      u = Ry * (-sin z, cos z cos x, cos z sin x)
    // Yaw is read from the horizontal part of forward. Pitch and roll are then read from the
    // basis with that yaw undone, so the three angles rebuild R even when yaw is poorly defined.
    const glm::dmat3 m = glm::mat3_cast(normalizedRotation(toDouble(q)));
    const dvec3 r = m[0];
    const dvec3 u = m[1];
    const dvec3 f = m[2];

    const double horizontal = std::sqrt(f.x * f.x + f.z * f.z);  // cos(pitch)
    double yaw;
    if (horizontal > 1e-6) {
        yaw = std::atan2(f.x, f.z);
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis. Fold all of it into
        // yaw; right is horizontal here and equals Ry * (1, 0, 0).
        yaw = std::atan2(-r.z, r.x);
    }
    const double cy = std::cos(yaw);
    const double sy = std::sin(yaw);
    // Undo yaw: Ry(-yaw) * (a, b, c) = (a cos - c sin, b, a sin + c cos).
    const double pitch = std::atan2(-f.y, f.x * sy + f.z * cy);
    const double roll = std::atan2(-(u.x * cy - u.z * sy), r.x * cy - r.z * sy);

    auto wrap = [](double radians) {
        float degrees = static_cast<float>(std::fmod(radians * kRadToDegD, 360.0));
        if (degrees < 0.0f) degrees += 360.0f;
        if (degrees >= 360.0f) degrees -= 360.0f;  // -tiny + 360 rounds up to 360
        return degrees;
    };
    return glm::vec3(wrap(pitch), wrap(yaw), wrap(roll));
}

float angle(const glm::quat& a, const glm::quat& b) {
    // The relative rotation's half angle, via atan2 so that tiny angles stay accurate. The scale
    // of non-unit inputs cancels out.
    const dquat relative = glm::conjugate(toDouble(a)) * toDouble(b);
    const double halfAngle =
        std::atan2(glm::length(dvec3(relative.x, relative.y, relative.z)), std::abs(relative.w));
    return static_cast<float>(2.0 * halfAngle * kRadToDegD);
}

glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
    const double s = clamp01(t);
    const dquat qa = normalizedRotation(toDouble(a));
    dquat qb = normalizedRotation(toDouble(b));
    if (glm::dot(qa, qb) < 0.0) qb = -qb;
    return toFloat(normalizedRotation(qa * (1.0 - s) + qb * s));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    const double s = clamp01(t);
    const dquat qa = normalizedRotation(toDouble(a));
    dquat qb = normalizedRotation(toDouble(b));
    double cosTheta = glm::dot(qa, qb);
    if (cosTheta < 0.0) {
        qb = -qb;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0 - 1e-9) return nlerp(a, b, t);  // too close to divide by sin(theta)
    const double theta = std::acos(cosTheta);
    const double sinTheta = std::sin(theta);
    const double wa = std::sin((1.0 - s) * theta) / sinTheta;
    const double wb = std::sin(s * theta) / sinTheta;
    return toFloat(normalizedRotation(qa * wa + qb * wb));
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    const dvec3 d = toDouble(axis);
    const double length = glm::length(d);
    if (!(length > 0.0)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return toFloat(glm::angleAxis(degrees * kDegToRadD, d / length));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const dvec3 f = toDouble(forward);
    const double forwardLength = glm::length(f);
    if (!(forwardLength > 1e-12)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const dvec3 z = f / forwardLength;
    dvec3 x = glm::cross(toDouble(up), z);  // cross(up, forward) is right in this frame
    const double rightLength = glm::length(x);
    if (!(rightLength > 1e-12 * std::max(1.0, glm::length(toDouble(up))))) {
        return fromToRotation(kForward, forward);
    }
    x /= rightLength;
    const dvec3 y = glm::cross(z, x);
    return toFloat(normalizedRotation(glm::quat_cast(glm::dmat3(x, y, z))));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const dvec3 a = toDouble(from);
    const dvec3 b = toDouble(to);
    const double lengthA = glm::length(a);
    const double lengthB = glm::length(b);
    if (!(lengthA > 1e-12) || !(lengthB > 1e-12)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const dvec3 ua = a / lengthA;
    const dvec3 ub = b / lengthB;
    // (1 + cos, sin * axis) is the half-angle rotation up to scale.
    const dvec3 c = glm::cross(ua, ub);
    const double d = glm::dot(ua, ub);
    if (d < 0.0 && glm::length(c) < 1e-12) {
        const dvec3 axis = preferredPerpendicular(ua);
        return toFloat(dquat(0.0, axis.x, axis.y, axis.z));
    }
    return toFloat(normalizedRotation(dquat(1.0 + d, c.x, c.y, c.z)));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float total = angle(from, to);
    if (total <= maxDegrees || total == 0.0f) return to;
    if (!(maxDegrees > 0.0f)) return from;
    return slerp(from, to, maxDegrees / total);
}

glm::quat inverse(const glm::quat& q) { return glm::inverse(q); }

}  // namespace engine::math
