#include "game/race/BL_PlayerHandler.h"

#include "engine/core/SceneObject.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

engine::Event<BL_PlayerHandler*> BL_PlayerHandler::OnPlayerSpawned;
engine::Event<BL_PlayerHandler*, int, BL_DynamicScoreDisplayer::Side> BL_PlayerHandler::OnNearMiss;
engine::Event<BL_PlayerHandler*> BL_PlayerHandler::OnPlayerDied;

void BL_PlayerHandler::awake() { carController = getComponentInParent<VX_CarControllerV3>(true); }

void BL_PlayerHandler::onEnable() {
    OnPlayerSpawned.raise(this);
    if (auto* car = carController.get(); car && !car->engineRunning) car->StartEngine();
}

void BL_PlayerHandler::OnGameOver() {
    OnPlayerDied.raise(this);
    gameOver = true;
    if (auto* car = carController.get()) {
        car->canControl = false;
        car->engineRunning = false;
    }
}

}  // namespace game
