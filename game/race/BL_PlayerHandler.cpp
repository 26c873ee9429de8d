/*
 * Keeps one car's run: score, distance, timed tallies, near misses and the ways the run can end.
 * The frame update handles tallies, the mode's own rules and recovery of a stuck or strayed car,
 * while the physics step casts rays for near misses and flashed traffic. Both do nothing before
 * the race controller sets gameStarted or after gameOver. Time running out, the bomb and a hard
 * traffic collision all finish through OnGameOver(), which tells the listeners and shuts the car
 * down.
 */
#include "game/race/BL_PlayerHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/road/BL_RoadPooling.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

engine::Event<BL_PlayerHandler*> BL_PlayerHandler::OnPlayerSpawned;
engine::Event<BL_PlayerHandler*, int, BL_DynamicScoreDisplayer::Side> BL_PlayerHandler::OnNearMiss;
engine::Event<BL_PlayerHandler*> BL_PlayerHandler::OnPlayerDied;

namespace {
using Mode = BL_GamePlayHandler::Mode;

bool inMode(Mode m) {
    // Without a race controller no mode applies, so the mode-specific rules stay off.
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    return race && race->mode == m;
}

// The object a ray or contact reached: the body's object for compound vehicles (the
// collider may sit on a child), else the collider's own.
engine::SceneObject& hitObject(const engine::RaycastHit& hit) {
    return hit.rigidbody ? hit.rigidbody->object() : hit.collider->object();
}
}  // namespace

bool BL_PlayerHandler::gameStarted() const {
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    return race && race->gameStarted;
}

int BL_PlayerHandler::minimumSpeedForGainScore() const {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    return props ? props->_minimumSpeedForGainScore : 0;
}

int BL_PlayerHandler::minimumSpeedForHighSpeed() const {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    return props ? props->_minimumSpeedForHighSpeed : 0;
}

void BL_PlayerHandler::awake() {
    // A car in a scene without race read-outs (the garage) keeps no score.
    if (!scene().findObjectOfType<VX_UIDashboardDisplay>(true)) {
        setEnabled(false);
        return;
    }
    carController = getComponentInParent<VX_CarControllerV3>(true);
    roadPooling = scene().findObjectOfType<BL_RoadPooling>(true);
    rigid = getComponent<engine::RigidBody>();
}

void BL_PlayerHandler::onEnable() {
    // carController must be set by awake() before this, because the race controller's listener
    // reads it from the passed handler to take control away.
    OnPlayerSpawned.raise(this);
    if (auto* car = carController.get(); car && !car->engineRunning) car->StartEngine();
}

void BL_PlayerHandler::update() {
    if (gameOver || !gameStarted()) return;
    VX_CarControllerV3* car = carController.get();
    const float dt = time().deltaTime();

    speed = car ? car->speed : 0.0f;
    countDistance();
    // Score grows with both speed and time: one second at speed 100 adds 100 x 0.05 = 5 points.
    if (speed >= static_cast<float>(minimumSpeedForGainScore())) score += speed * dt * 0.05f;

    const auto highSpeed = static_cast<float>(minimumSpeedForHighSpeed());
    if (speed >= highSpeed) {
        // The current figure measures one unbroken stretch and drops to 0 below the threshold; the
        // total keeps growing over the run and is what the results panel pays for.
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0.0f;
    }
    // Half the high-speed threshold is enough here: with a threshold of 100, time counts from
    // speed 50. The side with x at or below 0 is the oncoming one, and only in two-way mode.
    if (speed >= 0.5f * highSpeed && transform().position().x <= 0.0f && inMode(Mode::TwoWay)) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0.0f;
    }

    if (inMode(Mode::TimeAttack)) {
        timeLeft -= dt;
        if (timeLeft < 0.0f) {
            // Set back to 0 before the run ends, so listeners never see a negative time.
            timeLeft = 0.0f;
            OnGameOver();
            // The run is over: nothing else of this frame applies (the recovery would
            // otherwise move a car that has stopped on the results screen).
            return;
        }
    }
    comboTime += dt;
    if (inMode(Mode::Bomb)) {
        runBomb(dt);
        if (gameOver) return;
    }
    // The window runs from the last near miss, since checkSide() sets comboTime back to 0 with
    // each one it counts.
    if (comboTime >= kComboWindow) combo = 0;
    checkStatus();
}

void BL_PlayerHandler::countDistance() {
    const glm::vec3 position = transform().position();
    // Positions are in metres and the tally in kilometres: a move of 60 m adds 0.06.
    distance += glm::distance(previousPosition, position) / 1000.0f;
    previousPosition = position;
}

void BL_PlayerHandler::runBomb(float dt) {
    // The first frame above the arming speed only arms the bomb. From then on health returns at 5
    // a second above that speed and drains at 10 a second otherwise, so a full 100 lasts ten
    // seconds of slow driving.
    if (speed > kBombArmingSpeed) {
        if (!bombTriggered)
            bombTriggered = true;
        else
            bombHealth += 5.0f * dt;
    } else if (bombTriggered) {
        bombHealth -= 10.0f * dt;
    }
    bombHealth = std::clamp(bombHealth, 0.0f, 100.0f);
    if (bombHealth > 0.0f) return;

    if (const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance())
        if (auto effect = props->explosionEffect.get())
            scene().instantiate(*effect, transform().position(), transform().rotation());
    // A kinematic body stays where the explosion happened, and checkStatus() leaves such a car
    // alone.
    if (auto* body = rigid.get()) body->setKinematic(true);
    OnGameOver();
}

void BL_PlayerHandler::checkStatus() {
    engine::RigidBody* body = rigid.get();
    if (!roadPooling || (body && body->isKinematic())) return;
    if (const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance(); race && !race->gameStarted) return;

    const glm::vec3 p = transform().position();
    // The car is left alone only while it moves at 5 or more and stays within 10 of the origin
    // line both sideways and in height. Failing any one of these puts it back on the road, facing
    // +z and already rolling.
    if (speed >= 5.0f && std::abs(p.x) <= 10.0f && std::abs(p.y) <= 10.0f) return;
    transform().setPositionAndRotation(recoverySpot(p.z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (body) {
        body->setAngularVelocity(glm::vec3(0.0f));
        body->setVelocity({0.0f, 0.0f, 10.0f});
    }
}

// A car dropped onto a traffic vehicle would be wrecked by the recovery meant to save it, so
// the spot moves on a car length at a time until no traffic body is there (the first spot
// when all are taken).
glm::vec3 BL_PlayerHandler::recoverySpot(float z) {
    constexpr float kFirstAhead = 10.0f;   // m
    constexpr float kStep = 6.0f;          // m, about a car length and a half
    // Ten tries in steps of 6 m cover spots from 10 m to 64 m ahead of the car.
    constexpr int kTries = 10;
    const glm::vec3 carHalfSize{1.2f, 1.0f, 2.6f};  // m, a car's half size with some room
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    const engine::LayerMask traffic = props ? props->trafficCarsLayer : engine::LayerMask::none();
    const glm::vec3 first{0.0f, 2.0f, z + kFirstAhead};
    for (int i = 0; i < kTries; ++i) {
        const glm::vec3 spot = first + glm::vec3(0.0f, 0.0f, kStep * static_cast<float>(i));
        if (engine::physics::overlapBox(scene(), spot, carHalfSize, glm::quat(1, 0, 0, 0), traffic).empty()) return spot;
    }
    return first;
}

void BL_PlayerHandler::fixedUpdate() {
    if (gameOver || !gameStarted()) return;
    checkSide(true);
    checkSide(false);
    flashAhead();
}

void BL_PlayerHandler::checkSide(bool left) {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    const engine::LayerMask traffic = props ? props->trafficCarsLayer : engine::LayerMask::none();
    VX_CarControllerV3* car = carController.get();
    const glm::vec3 origin = car && car->COM ? car->COM->transform().position() : transform().position();
    const glm::vec3 direction = left ? -transform().right() : transform().right();
    std::optional<std::string>& remembered = left ? currentTrafficCarNameLeft : currentTrafficCarNameRight;

    engine::RaycastHit hit;
    if (engine::physics::raycast(scene(), origin, direction, kSideRayLength, hit, traffic,
                                 engine::QueryTriggers::Ignore)) {
        // A vehicle beside the car is only remembered here; the miss is counted once the ray no
        // longer meets any. If another vehicle takes its place without a gap, only the name
        // changes and the two count as one.
        remembered = hitObject(hit).name();
        return;
    }
    if (!remembered) return;
    // Forgotten before the speed test, so a pass made too slowly cannot be counted later when the
    // car speeds up.
    remembered.reset();
    if (speed <= static_cast<float>(minimumSpeedForGainScore())) return;

    ++nearMisses;
    ++combo;
    comboTime = 0.0f;
    if (combo >= maxCombo) maxCombo = combo;
    // Combos of 1 give the minimum of 100 points, a combo of 3 gives 3 / 1.5 x 100 = 200, and from
    // 30 on the award stays at 2000.
    const float points = std::clamp(static_cast<float>(combo) / 1.5f, 1.0f, 20.0f) * 100.0f;
    score += points;
    OnNearMiss.raise(this, static_cast<int>(points),
                     left ? BL_DynamicScoreDisplayer::Side::Left : BL_DynamicScoreDisplayer::Side::Right);
}

void BL_PlayerHandler::flashAhead() {
    VX_CarControllerV3* car = carController.get();
    // Flashing works only with the high beams on, and the message is repeated on each physics step
    // while a vehicle is in reach.
    if (!car || !car->highBeamHeadLightsOn) return;
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!props) return;
    const glm::vec3 origin = car->COM ? car->COM->transform().position() : transform().position();
    engine::RaycastHit hit;
    if (engine::physics::raycast(scene(), origin, transform().forward(), kAheadRayLength, hit,
                                 props->trafficCarsLayer, engine::QueryTriggers::Ignore))
        hitObject(hit).sendMessage("ChangeLines");
}

void BL_PlayerHandler::onCollisionEnter(const engine::Collision& collision) {
    // Any new contact breaks the combo, however light and whatever was hit.
    combo = 0;
    // After the run has ended nothing may end it again (the results and the stored
    // play count must count one run once).
    if (gameOver) return;
    const float impact = glm::length(collision.relativeVelocity);
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!props || impact < static_cast<float>(props->_minimumCollisionForGameOver)) return;
    // The comparison is for equality, so trafficCarsLayer must hold exactly one layer; a mask of
    // several would match no object.
    if (!collision.object || props->trafficCarsLayer != engine::LayerMask::of(collision.object->layer())) return;
    if (inMode(Mode::Bomb)) {
        // An impact of 60 costs 30 health. The run does not end here: runBomb() clamps the health
        // and sets off the explosion on a later update.
        bombHealth -= 0.5f * impact;
        return;
    }
    if (auto* body = rigid.get()) body->setKinematic(true);
    OnGameOver();
}

void BL_PlayerHandler::OnGameOver() {
    // Listeners run within this call and read the handler's tallies; the results panel takes its
    // copy here.
    OnPlayerDied.raise(this);
    gameOver = true;
    if (auto* car = carController.get()) {
        car->canControl = false;
        car->engineRunning = false;
    }
}

}  // namespace game
