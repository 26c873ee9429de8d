#pragma once
// Game maths on top of GLM: scalar easing and angle helpers, vector helpers and rotations.
//
// World frame: +x right, +y up, +z forward (left-handed, as in common game engines).
// Quaternion maths is the ordinary one: rotating forward (0,0,1) about +y by +90 degrees gives
// right (1,0,0), and rotating it about +x by +90 degrees gives down (0,-1,0).
// Angles are degrees at this API and radians inside. Euler angles are (x = pitch, y = yaw,
// z = roll) and are applied roll first, then pitch, then yaw: q = qy * qx * qz.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
// Speeds are stored in m/s and shown in km/h.
inline constexpr float kKmhPerMs = 3.6f;

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};

// ---------------------------------------------------------------------------------------------
// Scalars

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Where v lies between a and b as 0..1 (clamped); 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Steps from current towards target by at most maxDelta, landing exactly on target.
// A negative maxDelta moves away from the target.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// t wrapped into [0, length]: like fmod but always non-negative.
inline float repeat(float t, float length) {
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bouncing back and forth between 0 and length.
inline float pingPong(float t, float length) {
    return length - std::abs(repeat(t, length * 2.0f) - length);
}

// The shortest signed turn in degrees from a to b, in (-180, 180].
inline float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Interpolates angles in degrees along the shortest way round (t clamped).
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// moveTowards for angles in degrees: turns the shortest way round and lands exactly on target.
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

// Equal within a relative tolerance of 1e-6, or within 8 of the smallest positive float near zero.
// NaN is never approximately anything.
inline bool approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::abs(b - a) < tolerance;
}

// Hermite ease from `from` to `to` (t clamped): zero slope at both ends.
inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

// Moves current towards target like a critically damped spring that settles in about
// smoothTime seconds. `velocity` carries the spring's state between calls (start it at 0).
// The step is stable for any deltaTime, never carries the value past the target and never moves
// faster than maxSpeed (pass infinity for no limit). deltaTime <= 0 leaves everything unchanged.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The same spring for a point; maxSpeed limits the length of the velocity.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float maxSpeed, float deltaTime);

// ---------------------------------------------------------------------------------------------
// Vectors

// Steps from current towards target by at most maxDistance, landing exactly on target.
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
// v shortened to at most maxLength (zero when maxLength <= 0).
glm::vec3 clampMagnitude(const glm::vec3& v, float maxLength);
// Unit vector along v, or zero when v is too short (length <= 1e-5) to have a direction.
glm::vec3 normalizedOrZero(const glm::vec3& v);
// Unsigned angle in degrees between two directions, 0..180; 0 when either is zero.
float angle(const glm::vec3& a, const glm::vec3& b);
// angle(from, to), negative when turning from `from` to `to` is a negative rotation about axis.
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// The part of v along onNormal (zero for a zero normal).
glm::vec3 project(const glm::vec3& v, const glm::vec3& onNormal);
// v with its part along planeNormal removed.
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
// Linear interpolation of points, t clamped.
inline glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
// Turns direction a towards b on the sphere while the length goes linearly from |a| to |b|
// (t clamped). Opposite directions turn through a fixed perpendicular (about up when possible);
// a zero input degenerates to a linear lerp.
glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t);

// ---------------------------------------------------------------------------------------------
// Rotations

// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll), applied z, then x, then y.
glm::quat euler(float x, float y, float z);
glm::quat euler(const glm::vec3& degrees);
// The Euler angles of q in degrees, each in [0, 360), such that euler(eulerAngles(q)) == q.
// Pitch comes out in [0, 90] or [270, 360). Pointing straight up or down (gimbal lock), roll and
// yaw turn about the same axis; the whole turn is then reported as yaw and roll is 0.
glm::vec3 eulerAngles(const glm::quat& q);
// Angle in degrees, 0..180, of the rotation that takes a to b.
float angle(const glm::quat& a, const glm::quat& b);
// Normalised linear interpolation along the shortest path, t clamped.
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical interpolation at constant angular speed along the shortest path, t clamped.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
// Rotation by `degrees` about axis (need not be unit length; identity for a zero axis).
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Rotation whose +z is `forward` and whose +y is as close to `up` as possible. Identity for a
// zero forward; when up is zero or parallel to forward, the smallest turn from +z to forward.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Smallest rotation turning direction `from` onto direction `to` (identity if either is zero).
// Opposite directions turn 180 degrees about up when possible, so a car turning round yaws.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
// Turns from towards to by at most maxDegrees, landing exactly on to.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
glm::quat inverse(const glm::quat& q);

// The directions q turns +z, +x and +y into.
inline glm::vec3 forward(const glm::quat& q) { return q * kForward; }
inline glm::vec3 right(const glm::quat& q) { return q * kRight; }
inline glm::vec3 up(const glm::quat& q) { return q * kUp; }

}  // namespace engine::math
