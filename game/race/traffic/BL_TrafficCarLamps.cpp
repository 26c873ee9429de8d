// The traffic vehicle's frame step: signals, head and brake lamps, and the wheels' spin.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/traffic/BL_TrafficCar.h"

namespace game {
namespace {

// A lamp's own mesh glows while the lamp is lit brighter than this (a tail lamp at night
// counts as lit).
constexpr float kGlowThreshold = 0.25f;

void showGlow(engine::Light& lamp) {
    if (auto* glow = lamp.object().getComponent<engine::MeshRenderer>())
        glow->setEnabled(lamp.intensity() > kGlowThreshold);
}

// Only a change is written: the glow already agrees with the lamp's intensity (the vehicle
// sets it so at creation), and forty vehicles' lamps mostly hold their values frame after frame.
void setIntensity(engine::Light& lamp, float intensity) {
    if (lamp.intensity() == intensity) return;
    lamp.setIntensity(intensity);
    showGlow(lamp);
}

// A fade ends at its target: its last thousandth cannot be seen, and chasing it would write
// the lamp every frame for seconds (and, fading out, through denormal numbers).
constexpr float kFadeDone = 1e-3f;

// Whether the lamp now stands at its target.
bool fadeTowards(engine::Light& lamp, float target, float factor) {
    const float next = engine::math::lerp(lamp.intensity(), target, factor);
    setIntensity(lamp, std::abs(next - target) < kFadeDone ? target : next);
    return lamp.intensity() == target;
}

}  // namespace

void BL_TrafficCar::matchGlowsToLamps() {
    for (const auto* lamps : {&headLights, &brakeLights, &signalLights})
        for (const auto& handle : *lamps)
            if (engine::Light* lamp = handle.get()) showGlow(*lamp);
}

void BL_TrafficCar::update() {
    const float dt = time().deltaTime();
    spawnProtection += dt;
    updateSignals(dt);
    updateLamps(dt);
    spinWheels(dt);
}

// Signals blink on a one-second cycle, lit for its first half. A side signal drives the
// lamps of its side only (by where they sit on the vehicle); the others keep what they show.
void BL_TrafficCar::updateSignals(float dt) {
    signalTimer += dt;
    // Most vehicles signal nothing most of the time: once their lamps are dark, nothing is left to do.
    if (signalsOn == SignalsOn::Off && signalsDark_) return;
    signalsDark_ = signalsOn == SignalsOn::Off;
    const float blink = signalTimer < 0.5f ? 1.0f : 0.0f;
    for (const auto& handle : signalLights) {
        engine::Light* lamp = handle.get();
        if (!lamp) continue;
        // Which side the lamp sits on, in the vehicle's own axes.
        auto sideX = [&] { return lamp->transform().positionIn(transform()).x; };
        switch (signalsOn) {
            case SignalsOn::Off: setIntensity(*lamp, 0.0f); break;
            case SignalsOn::Left:
                if (sideX() < 0.0f) setIntensity(*lamp, blink);
                break;
            case SignalsOn::Right:
                if (sideX() > 0.0f) setIntensity(*lamp, blink);
                break;
            case SignalsOn::All: setIntensity(*lamp, blink); break;
        }
    }
    if (signalsOn != SignalsOn::Off && signalTimer >= 1.0f) signalTimer = 0.0f;
}

// Once every lamp has reached its target nothing is left to fade until a target changes
// (only this vehicle writes its head and brake lamps).
void BL_TrafficCar::updateLamps(float dt) {
    const float factor = dt * 10.0f;
    const float headTarget = headlightsOn ? 1.0f : 0.0f;
    const float brakeTarget = brakingOn ? 1.0f : (headlightsOn ? 0.3f : 0.0f);
    if (lampsSettled_ && settledHead_ == headTarget && settledBrake_ == brakeTarget) return;
    bool settled = true;
    for (const auto& handle : headLights)
        if (engine::Light* lamp = handle.get()) settled &= fadeTowards(*lamp, headTarget, factor);
    for (const auto& handle : brakeLights)
        if (engine::Light* lamp = handle.get()) settled &= fadeTowards(*lamp, brakeTarget, factor);
    lampsSettled_ = settled;
    settledHead_ = headTarget;
    settledBrake_ = brakeTarget;
}

// A wheel model nobody saw in the last frame drawn is left as it is: its turn about the
// axle cannot show, and it is set again from the running angle once it can. A model without
// a renderer of its own is always turned.
bool BL_TrafficCar::wheelsSeen() {
    if (wheelRenderers_.size() != wheelModels.size()) {
        wheelRenderers_.clear();
        for (const auto& handle : wheelModels) {
            engine::SceneObject* wheel = handle.get();
            wheelRenderers_.emplace_back(wheel ? wheel->getComponent<engine::MeshRenderer>() : nullptr);
        }
    }
    for (const auto& renderer : wheelRenderers_)
        if (!renderer || renderer->isVisible()) return true;
    return false;
}

void BL_TrafficCar::spinWheels(float dt) {
    // Kept within one turn: the same pose, without losing precision over a long run.
    wheelRotation = engine::math::repeat(wheelRotation + desiredSpeed * 20.0f * dt, 360.0f);
    if (!wheelsSeen()) return;
    // A turn about x alone: the same rotation as euler(wheelRotation, 0, 0), without the two
    // turns by nothing, and in single precision (it only turns the visible wheels).
    const float half = 0.5f * wheelRotation * engine::math::kDegToRad;
    const glm::quat spin(std::cos(half), std::sin(half), 0.0f, 0.0f);
    for (const auto& handle : wheelModels)
        if (engine::SceneObject* wheel = handle.get()) wheel->transform().setLocalRotation(spin);
}

}  // namespace game
