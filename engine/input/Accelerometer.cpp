#include "engine/input/Accelerometer.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
constexpr glm::vec3 kFaceUp{0.0f, 0.0f, -1.0f};
}

void Accelerometer::setSensorReading(const glm::vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) return;
    hasSensor_ = true;
    sensor_ = gravity;
}

void Accelerometer::step(float seconds, int roll, int pitch) {
    if (!(seconds > 0.0f)) return;
    const float turn = kKeyTiltSpeed * seconds;
    roll_ = math::moveTowards(roll_, static_cast<float>(math::clamp(roll, -1, 1)) * kMaxKeyTilt, turn);
    pitch_ = math::moveTowards(pitch_, static_cast<float>(math::clamp(pitch, -1, 1)) * kMaxKeyTilt, turn);
}

glm::vec3 Accelerometer::raw() const {
    if (hasSensor_) {
        const glm::vec3& d = sensor_;
        switch (orientation_) {
            case ScreenOrientation::Portrait: return d;
            case ScreenOrientation::PortraitFlipped: return {-d.x, -d.y, d.z};
            case ScreenOrientation::Landscape: return {-d.y, d.x, d.z};  // the device's right edge is up
            case ScreenOrientation::LandscapeFlipped: return {d.y, -d.x, d.z};
        }
        return d;
    }
    // Gravity of a face-up phone whose right edge dips by roll and whose top edge dips by
    // pitch: a unit vector leaning towards the dipped edges.
    const float r = roll_ * math::kDegToRad;
    const float p = pitch_ * math::kDegToRad;
    return {std::sin(r) * std::cos(p), std::sin(p), -std::cos(r) * std::cos(p)};
}

glm::vec3 Accelerometer::reading() const { return toFlat_ * raw(); }

void Accelerometer::captureNeutralPose() {
    const glm::vec3 now = raw();
    if (!(glm::length(now) > 1e-3f)) return;
    toFlat_ = math::fromToRotation(now, kFaceUp);
}

}  // namespace engine
