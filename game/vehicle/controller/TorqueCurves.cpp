// The gear speed table and the per-gear torque-factor curves. Gear top speeds spread
// evenly up to 1.1 x maxspeed; up-shift speeds spread evenly up to the shifting
// threshold's share of maxspeed. The curves are rebuilt only when maxspeed or the
// threshold changed since the last build, which also drops the gearbox to first gear.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

using engine::math::lerp;

float share(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// First gear: strong launch torque peaking at a fifth of its top speed.
engine::AnimationCurve firstGearCurve(float gearTopSpeed) {
    engine::AnimationCurve curve({engine::Keyframe{0.0f, 2.0f, 0.0f, 0.0f}});
    curve.addKey(gearTopSpeed / 5.0f, 2.5f);
    curve.addKey(gearTopSpeed, 0.0f);
    return curve;
}

// Higher gears: weaker at low speed, strongest inside the gear's band, negative far above it.
engine::AnimationCurve higherGearCurve(int i, int n, float maxspeed) {
    engine::AnimationCurve curve({engine::Keyframe{0.0f, lerp(1.0f, 0.05f, share(i + 1, n)), 0.0f, 0.0f}});
    curve.addKey(lerp(0.0f, maxspeed * 0.75f, share(i, n)), lerp(1.0f, 0.5f, share(i, n)));
    curve.addKey(lerp(0.0f, maxspeed * 1.25f, share(i + 1, n)), 0.05f);
    curve.addKey(2.0f * lerp(0.0f, maxspeed, share(i + 1, n)), -3.0f);
    return curve;
}

}  // namespace

void VX_CarControllerV3::TorqueCurve() {
    if (totalGears < 1) {
        engine::log::error("You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        totalGears = 1;
    }
    const int n = totalGears;
    maxSpeedForGear.resize(static_cast<size_t>(n));
    targetSpeedForGear.resize(static_cast<size_t>(n - 1));

    for (int i = 0; i < n; ++i) maxSpeedForGear[static_cast<size_t>(i)] = lerp(0.0f, maxspeed * 1.1f, share(i + 1, n));

    if (autoGenerateTargetSpeedsForChangingGear)
        for (int i = 0; i < n - 1; ++i)
            targetSpeedForGear[static_cast<size_t>(i)] =
                lerp(0.0f, maxspeed * engine::math::clamp01(gearShiftingThreshold), share(i + 1, n));

    if (!autoGenerateGearCurves) return;
    if (orgMaxSpeed == maxspeed && orgGearShiftingThreshold == gearShiftingThreshold) return;

    engineTorqueCurve.assign(static_cast<size_t>(n), engine::AnimationCurve());
    currentGear = 0;
    engineTorqueCurve[0] = firstGearCurve(maxSpeedForGear[0]);
    for (int i = 1; i < n; ++i) engineTorqueCurve[static_cast<size_t>(i)] = higherGearCurve(i, n, maxspeed);
    orgMaxSpeed = maxspeed;
    orgGearShiftingThreshold = gearShiftingThreshold;
}

}  // namespace game
