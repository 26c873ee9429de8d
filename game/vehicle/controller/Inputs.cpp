// Driver inputs: the keyboard in Keyboard mode (the touch controls or an outside script
// write them otherwise), the forced throttle, the effective inputs the wheels use, the
// steering sensitivity adjuster and the launch timer.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {
namespace {

using engine::math::clamp01;

// Choosing the state that is already on switches it off, and another choice replaces it. From All,
// choosing Left gives Left, and choosing Left again gives Off.
VX_CarControllerV3::IndicatorsOn toggled(VX_CarControllerV3::IndicatorsOn now, VX_CarControllerV3::IndicatorsOn to) {
    return now == to ? VX_CarControllerV3::IndicatorsOn::Off : to;
}

}  // namespace

// Runs in a fixed order: device input first, then the forced throttle over it, then the road-edge
// limit on the final steering. Without control it returns early with gas and brake at zero and
// boost at its neutral 1, while steerInput and handbrakeInput keep their last values.
void VX_CarControllerV3::Inputs() {
    if (!canControl) {
        boostInput = 1.0f;
        gasInput = 0.0f;
        brakeInput = 0.0f;
        return;
    }
    if (SettingsOrDefault(*this).controllerType == VX_Settings::ControllerType::Keyboard) KeyboardInputs();
    if (permanentGas) gasInput = 1.0f;
    RoadEdgeLimit();
}

void VX_CarControllerV3::KeyboardInputs() {
    // The engine's input service; a run without one (a headless tool) has no keyboard.
    const engine::Input* input = engine().findService<engine::Input>();
    // Without the service the inputs keep the values they had before the call.
    if (!input) return;
    const engine::Input& in = *input;
    const VX_Settings& s = SettingsOrDefault(*this);

    // One axis drives both pedals, and gasInput keeps its negative half. An axis of -0.6 gives
    // gasInput -0.6 and brakeInput 0.6, so the effective-input methods clamp before use.
    gasInput = in.getAxis(s.verticalInput);
    brakeInput = clamp01(-gasInput);
    handbrakeInput = in.getKey(s.handbrakeKB) ? 1.0f : 0.0f;
    steerInput = in.getAxis(s.horizontalInput);
    boostInput = in.getKey(s.boostKB) ? 2.5f : 1.0f;

    if (in.getKeyDown(s.lowBeamHeadlightsKB)) lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
    if (in.getKeyDown(s.highBeamHeadlightsKB)) highBeamHeadLightsOn = true;
    if (in.getKeyUp(s.highBeamHeadlightsKB)) highBeamHeadLightsOn = false;
    if (in.getKeyDown(s.startEngineKB)) KillOrStartEngine();

    // The three keys are handled in turn, each on the result of the one before: right and left
    // pressed in the same frame from Off end at Left.
    if (in.getKeyDown(s.rightIndicatorKB)) indicatorsOn = toggled(indicatorsOn, IndicatorsOn::Right);
    if (in.getKeyDown(s.leftIndicatorKB)) indicatorsOn = toggled(indicatorsOn, IndicatorsOn::Left);
    if (in.getKeyDown(s.hazardIndicatorKB)) indicatorsOn = toggled(indicatorsOn, IndicatorsOn::All);

    if (in.getKeyDown(s.NGear)) NGear = true;
    if (in.getKeyUp(s.NGear)) NGear = false;

    if (automaticGear()) return;
    // Shifting up out of reverse (direction -1) goes to gear 0 instead of one above currentGear.
    if (currentGear < totalGears - 1 && !changingGear && in.getKeyDown(s.shiftGearUp))
        ChangingGear(direction == -1 ? 0 : currentGear + 1);
    if (in.getKeyDown(s.shiftGearDown)) ChangingGear(currentGear - 1);
}

// In full automatic the pedals swap roles while direction is not 1: the brake pedal becomes the
// throttle, and _brakeInput reads the gas pedal. With direction -1, brakeInput 0.8 yields a
// throttle of 0.8. minGasInput is added only on the unswapped path.
float VX_CarControllerV3::_gasInput() const {
    if (fuelInput <= 0.25f) return 0.0f;
    if (changingGear || cutGas) return 0.0f;
    if (automaticGear() && !semiAutomaticGear && direction != 1) return clamp01(brakeInput);
    return clamp01(gasInput + minGasInput);
}

float VX_CarControllerV3::_brakeInput() const {
    // Full automatic also releases the brake while cutGas is set. In both modes there is no pedal
    // braking at or below minimumSpeed.
    if (automaticGear() && !semiAutomaticGear) {
        if (cutGas) return 0.0f;
        if (speed <= minimumSpeed) return 0.0f;
        return direction != 1 ? clamp01(gasInput) : clamp01(brakeInput);
    }
    if (speed <= minimumSpeed) return 0.0f;
    return clamp01(brakeInput);
}

float VX_CarControllerV3::_boostInput() const {
    // Tests the effective throttle, not the raw pedal, so a gear change or cutGas drops the boost
    // back to 1.
    if (useNOS && NoS > 5.0f && _gasInput() >= 0.5f) return boostInput;
    return 1.0f;
}

// Softens steering only when adding verticalAngle brings it nearer to zero, then lets it return
// towards the driver's value by at most 3 / speed. With steer 0.8, verticalAngle -0.5 and speed
// 30, it starts at 0.3, steps 0.1 and gives 0.4. At speed 3 the step of 1 covers the whole gap,
// leaving 0.8.
void VX_CarControllerV3::SteeringAdjuster() {
    if (!steerAngleSensitivityAdjuster) return;
    const float s = steerInput;
    const float c = s + verticalAngle;
    if (std::abs(c) >= std::abs(s)) return;
    // At a standstill the step is unbounded: the corrected value jumps straight to s.
    const float maxStep = speed > 0.0f ? 3.0f / speed : std::abs(s - c);
    steerInput = engine::math::moveTowards(c, s, maxStep);
}

// Keeps launched within 0..1: it fills at the throttle's rate and drains at 1 per second. Half
// throttle fills it in two seconds, and releasing the gas empties it in one.
void VX_CarControllerV3::Launch() {
    const float gas = _gasInput();
    const float dt = time().deltaTime();
    if (gas >= 0.1f)
        launched += gas * dt;
    else
        launched -= dt;
    launched = clamp01(launched);
}

}  // namespace game
