// Engine start and stop. Starting is a timed routine: the starter sound plays and the
// engine turns over for one second before it runs.
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/audio/SourceHelpers.h"

namespace game {
namespace {

engine::Routine StartEngineDelayed(VX_CarControllerV3& car) {
    car.engineRunning = false;
    car.engineStartSound = VX_CreateAudioSource::NewAudioSource(car.object(), "Engine Start AudioSource", 5.0f,
                                                                10.0f, 1.0f, car.engineStartClip, false, true, true);
    if (car.engineStartSound && car.engineStartSound->isPlaying()) car.engineStartSound->play();
    co_await engine::wait(1.0f);
    car.engineRunning = true;
    car.fuelInput = 1.0f;
    co_await engine::wait(1.0f);
}

// KillOrStartEngine starts the engine through the routine-by-name facility.
engine::Routine StartEngineByName(VX_CarControllerV3& car) {
    car.StartEngine();
    co_return;
}

}  // namespace

void VX_CarControllerV3::RegisterRoutines() {
    onRoutine("StartEngineDelayed", [this]() { return StartEngineDelayed(*this); });
    onRoutine("StartEngine", [this]() { return StartEngineByName(*this); });
}

void VX_CarControllerV3::StartEngine() { startRoutine("StartEngineDelayed"); }

void VX_CarControllerV3::KillEngine() {
    engineRunning = false;
    fuelInput = 0.0f;
}

void VX_CarControllerV3::KillOrStartEngine() {
    if (!engineRunning)
        startRoutine("StartEngine");
    else
        KillEngine();
}

}  // namespace game
