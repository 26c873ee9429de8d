#pragma once
// The player's car status: score and the run's three moments (spawned, near miss,
// died), announced through static events for the race controller, camera and HUD.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"

namespace game {

class VX_CarControllerV3;

class BL_PlayerHandler : public engine::ComponentT<BL_PlayerHandler> {
public:
    static engine::Event<BL_PlayerHandler*> OnPlayerSpawned;
    static engine::Event<BL_PlayerHandler*, int, BL_DynamicScoreDisplayer::Side> OnNearMiss;
    static engine::Event<BL_PlayerHandler*> OnPlayerDied;

    engine::Handle<VX_CarControllerV3> carController;
    bool gameOver = false;
    float score = 0.0f;
    float timeLeft = 100.0f;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0.0f;
    float distance = 0.0f;  // kilometres

    // Ends the run: announces it, and takes control and the engine from the driver.
    void OnGameOver();

    void awake() override;
    void onEnable() override;
};

}  // namespace game
