#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

engine::Event<VX_CarControllerV3*> VX_CarControllerV3::OnVXPlayerSpawned;

void VX_CarControllerV3::awake() {
    onRoutine("StartEngineDelayed", [this]() -> engine::Routine {
        co_await engine::nextFrame();
        engineRunning = true;
    });
}

void VX_CarControllerV3::onEnable() { OnVXPlayerSpawned.raise(this); }

void VX_CarControllerV3::start() { OnVXPlayerSpawned.raise(this); }

void VX_CarControllerV3::StartEngine() { startRoutine("StartEngineDelayed"); }

void VX_CarControllerV3::KillEngine() { engineRunning = false; }

void VX_CarControllerV3::KillOrStartEngine() {
    if (!engineRunning)
        StartEngine();
    else
        KillEngine();
}

}  // namespace game
