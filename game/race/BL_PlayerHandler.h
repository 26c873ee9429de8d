#pragma once
// The player's car status: score from speed, near misses with combos, time at high
// speed and on the oncoming side, distance, the time-attack clock and the bomb's
// charge; the recovery of a stuck or lost car; high-beam flashing of traffic ahead; and
// the run's three moments (spawned, near miss, died), announced through static events
// for the race controller, camera and HUD.
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"

namespace engine {
class RigidBody;
}

namespace game {

class VX_CarControllerV3;
class BL_RoadPooling;

class BL_PlayerHandler : public engine::ComponentT<BL_PlayerHandler> {
public:
    static engine::Event<BL_PlayerHandler*> OnPlayerSpawned;
    static engine::Event<BL_PlayerHandler*, int, BL_DynamicScoreDisplayer::Side> OnNearMiss;
    static engine::Event<BL_PlayerHandler*> OnPlayerDied;

    // Side rays reach this far from the centre of mass; the flash ray reaches ahead.
    static constexpr float kSideRayLength = 2.0f;
    static constexpr float kAheadRayLength = 40.0f;
    // Seconds without a near miss after which the combo starts again.
    static constexpr float kComboWindow = 2.0f;
    // Bomb mode: the bomb arms above this speed (km/h) and charges or drains around it.
    static constexpr float kBombArmingSpeed = 80.0f;

    engine::Handle<VX_CarControllerV3> carController;
    engine::Handle<BL_RoadPooling> roadPooling;
    engine::Handle<engine::RigidBody> rigid;
    bool gameOver = false;
    float score = 0.0f;
    float timeLeft = 100.0f;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0.0f;     // km/h, the controller's, copied every frame
    float distance = 0.0f;  // kilometres
    float highSpeedCurrent = 0.0f;
    float highSpeedTotal = 0.0f;
    float opposideDirectionCurrent = 0.0f;
    float opposideDirectionTotal = 0.0f;
    glm::vec3 previousPosition{0.0f};
    std::optional<std::string> currentTrafficCarNameLeft;
    std::optional<std::string> currentTrafficCarNameRight;
    int nearMisses = 0;
    float comboTime = 0.0f;
    bool bombTriggered = false;
    float bombHealth = 100.0f;

    bool gameStarted() const;
    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;

    // Ends the run: announces it, and takes control and the engine from the driver.
    void OnGameOver();

    void awake() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void countDistance();
    void runBomb(float dt);
    void checkStatus();
    // Where a recovered car is put: on the centre line 10 m ahead, or further on where that
    // spot is taken by traffic.
    glm::vec3 recoverySpot(float z);
    void checkSide(bool left);
    void flashAhead();
};

}  // namespace game
