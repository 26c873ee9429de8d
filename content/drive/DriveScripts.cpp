#include "content/drive/DriveScripts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace content::drive::scripts {
namespace {

constexpr float kStep = 0.02f;  // s

// Full throttle until the speed reaches `kmh` or the time runs out; the crossing time is
// interpolated between steps. Returns it, or nothing when not reached.
std::optional<float> throttleTo(DriveSession& s, float kmh, float maxSeconds) {
    float before = s.speedKmh();
    while (s.seconds() < maxSeconds) {
        s.inputs(1.0f, 0.0f, 0.0f);
        s.step();
        const float now = s.speedKmh();
        if (now >= kmh) {
            const float share = now > before ? (kmh - before) / (now - before) : 1.0f;
            return s.seconds() - kStep + share * kStep;
        }
        before = now;
    }
    return std::nullopt;
}

}  // namespace

void accel(DriveSession& s, DriveReport& r) { r.zeroTo100Seconds = throttleTo(s, 100.0f, 30.0f); }

// Full throttle until the speed has risen by less than 0.5 km/h over the last 5 seconds.
void topspeed(DriveSession& s, DriveReport& r) {
    constexpr float kWindow = 5.0f;
    constexpr float kMaxSeconds = 150.0f;
    r.zeroTo100Seconds = throttleTo(s, 100.0f, 30.0f);
    float top = s.speedKmh();
    float windowStart = s.seconds();
    float windowTop = top;
    while (s.seconds() < kMaxSeconds) {
        s.inputs(1.0f, 0.0f, 0.0f);
        s.step();
        top = std::max(top, s.speedKmh());
        if (s.seconds() - windowStart >= kWindow) {
            if (top - windowTop < 0.5f) break;
            windowStart = s.seconds();
            windowTop = top;
        }
    }
    r.topSpeedKmh = top;
}

// The brake pedal does nothing below the controller's minimumSpeed (the highway template
// keeps the car rolling), so the last few km/h are stopped with the handbrake, as a player
// would; the pedal is released there so the automatic gearbox does not select reverse.
void brake(DriveSession& s, DriveReport& r) {
    if (!throttleTo(s, 100.0f, 30.0f)) return;
    const glm::vec3 from = s.position();
    const float handbrakeBelow = s.car().minimumSpeed + 1.0f;
    const float until = s.seconds() + 20.0f;
    while (s.speedKmh() > 0.5f && s.seconds() < until) {
        if (s.speedKmh() > handbrakeBelow)
            s.inputs(0.0f, 1.0f, 0.0f);
        else
            s.inputs(0.0f, 0.0f, 0.0f, 1.0f);
        s.step();
    }
    if (s.speedKmh() <= 0.5f) r.stopDistance100Meters = glm::length(s.position() - from);
}

// One lane to the right as a player does it: steer right in a smooth press over
// kLaneChangeSeconds, then let go; the controller's heading correction turns the car back
// parallel to the road. Four seconds of hands off follow.
void lanechange(DriveSession& s, DriveReport& r) {
    constexpr float kLaneChangeSeconds = 1.2f;
    constexpr float kSteer = 0.4f;  // peak steering input
    const float target = std::min(200.0f, s.car().maxspeed * 0.95f);
    if (!throttleTo(s, target, 60.0f)) return;
    for (float t = 0.0f; t < 1.0f; t += kStep) {  // steady before the manoeuvre
        s.holdSpeed(target);
        s.step();
    }
    r.laneChangeSpeedKmh = s.speedKmh();
    s.resetPeakLateralG();
    const float startX = s.position().x;
    const float startYaw = s.yawDegrees();
    float maxYaw = 0.0f;
    for (float t = 0.0f; t < kLaneChangeSeconds + 4.0f; t += kStep) {
        const float steer =
            t < kLaneChangeSeconds ? kSteer * std::sin(engine::math::kPi * t / kLaneChangeSeconds) : 0.0f;
        s.holdSpeed(target, steer);
        s.step();
        maxYaw = std::max(maxYaw, std::abs(s.yawDegrees() - startYaw));
    }
    r.peakLateralG = s.peakLateralG();
    r.lateralShiftMeters = s.position().x - startX;
    r.maxYawDegrees = maxYaw;
}

// Full lock at a held 60 km/h for ten seconds.
void skidpad(DriveSession& s, DriveReport& r) {
    constexpr float kTarget = 60.0f;
    if (!throttleTo(s, kTarget, 20.0f)) return;
    s.resetPeakLateralG();
    for (float t = 0.0f; t < 10.0f; t += kStep) {
        s.holdSpeed(kTarget);
        s.steerAgainstHeadingCorrection(1.0f);
        s.step();
    }
    r.peakLateralG = s.peakLateralG();
}

}  // namespace content::drive::scripts
