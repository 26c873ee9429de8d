// The automatic gearbox with auto-reverse, and the timed gear change. A change takes
// gearShiftingDelay seconds; meanwhile the throttle reads 0 and the clutch opens.
#include <string>

#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {
namespace {

// A new source is made for each shift, and an empty clip list makes none. The pick relies on the
// integer range leaving out its upper end.
void playShiftSound(VX_CarControllerV3& car) {
    const VX_Settings& s = SettingsOrDefault(car);
    if (s.gearShiftingClips.empty()) return;
    const int pick = car.engine().random().range(0, static_cast<int>(s.gearShiftingClips.size()));
    car.gearShiftingSound = VX_CreateAudioSource::NewAudioSource(
        car.object(), "Gear Shifting AudioSource", 0.0f, 0.5f, s.maxGearShiftingSoundVolume,
        s.gearShiftingClips[static_cast<size_t>(pick)].get(), false, true, true);
}

// Gear and direction change only after the wait, so until then the rest of the car still sees the
// old ones. The changingGear flag marks that time.
engine::Routine ChangingGearRoutine(VX_CarControllerV3& car, int gear) {
    car.changingGear = true;
    if (SettingsOrDefault(car).useTelemetry) engine::log::info("Shifted to: " + std::to_string(gear));
    playShiftSound(car);
    co_await engine::wait(car.gearShiftingDelay);
    // Gear -1 means reverse, which is stored as currentGear 0 with direction -1, so the gear
    // tables are never indexed with -1.
    car.currentGear = gear == -1 ? 0 : gear;
    car.direction = gear == -1 ? -1 : 1;
    car.changingGear = false;
}

}  // namespace

// Makes no check of its own: the callers in Gearbox test changingGear so that a second change does
// not overlap the first.
void VX_CarControllerV3::ChangingGear(int gear) {
    engine::Routine routine = ChangingGearRoutine(*this, gear);
    startRoutine(std::move(routine), "ChangingGear");
}

void VX_CarControllerV3::Gearbox() {
    const float forwardVelocity = rigid ? transform().inverseTransformDirection(rigid->velocity()).z : 0.0f;
    // Semi-automatic mode turns off only the automatic change into and out of reverse; the shifts
    // by speed below test automaticGear() alone.
    const bool automatic = automaticGear() && !semiAutomaticGear;

    // Holding the brake near standstill selects reverse, once EngineStep has given permission.
    // Releasing it while direction is -1 goes back to first gear, as long as the car is not
    // rolling backwards at 1 m/s or more.
    if (brakeInput > 0.9f && forwardVelocity < 1.0f && canGoReverseNow && automatic && !changingGear &&
        direction != -1)
        ChangingGear(-1);
    else if (brakeInput < 0.1f && forwardVelocity > -1.0f && direction == -1 && !changingGear && automatic)
        ChangingGear(0);

    if (automaticGear()) {
        // An up-shift needs the front left wheel to be turning forwards, so a locked,
        // backward-turning or missing wheel holds the gear.
        const engine::WheelCollider* frontLeft = FrontLeftWheelCollider ? FrontLeftWheelCollider->wheelCollider() : nullptr;
        const bool rollingForward = frontLeft && frontLeft->rpm() > 0.0f;
        // The factor 0.8 keeps the box from hunting between gears: with a target of 50 km/h for
        // gear 0, it shifts up at 50 and back down only below 40.
        if (currentGear < totalGears - 1 && !changingGear &&
            speed >= targetSpeedForGear[static_cast<size_t>(currentGear)] && rollingForward &&
            !(semiAutomaticGear && direction == -1))
            ChangingGear(currentGear + 1);
        else if (currentGear > 0 && !changingGear &&
                 speed < targetSpeedForGear[static_cast<size_t>(currentGear - 1)] * 0.8f && direction != -1)
            ChangingGear(currentGear - 1);
    }
    // Runs on every step, whether or not a shift began, so the whine stops once direction is
    // forward again.
    ReverseSound();
}

}  // namespace game
