/*
 * Runs a catalogue car on a straight test road in an engine of its own. Construction registers the
 * content, loads an empty scene, lays the road, spawns the car and lets it settle. A drive then
 * repeats two calls: set the controls, then step(), which advances the engine and records gear
 * shifts and sideways acceleration. If spawning fails, error_ holds the reason and the car
 * pointers may be null, so the driving and reading methods must not be called.
 */
#include "content/drive/DriveSession.h"

#include <algorithm>
#include <cmath>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/race/settings/BL_PlayerCars.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace content::drive {
namespace {

// The scripts in DriveScripts.cpp keep their own copy of this value to interpolate crossing times,
// so change both together.
constexpr float kStep = 0.02f;             // s, the vehicle settings' physics step
constexpr float kTrackLength = 16000.0f;   // m, enough for two minutes at 400 km/h
constexpr float kTrackWidth = 60.0f;       // m
constexpr float kTileLength = 50.0f;       // m
constexpr float kSettleSeconds = 2.5f;     // engine start (1 s) and the suspension settling
constexpr float kLateralSmoothing = 0.1f;  // s
constexpr float kGravity = 9.81f;          // m/s²

}  // namespace

// The road has to exist before the car settles, or the wheels would find no ground.
DriveSession::DriveSession(int carIndex) : engine_(std::make_unique<engine::Engine>()) {
    registerContent();
    engine_->time().setFixedDeltaTime(kStep);
    engine_->registerScene(0, {"Drive Test Track", {}});
    engine_->loadSceneNow(0);
    buildTrack();
    if (!spawnCar(carIndex)) return;
    settle();
}

DriveSession::~DriveSession() = default;

// Tiles rather than one long box: ray casts against very large convex shapes lose precision,
// and the wheels find the ground by ray.
void DriveSession::buildTrack() {
    engine::SceneObject& track = engine_->scene().createObject("Test Track");
    track.setLayer(kRoadLayer);
    // Starts 100 m behind the car's spawn point, so there is road under and behind it.
    for (float z = -100.0f; z < kTrackLength; z += kTileLength) {
        engine::SceneObject& tile = engine_->scene().createObject("Track Tile", &track);
        tile.setLayer(kRoadLayer);
        // The box is 1 m thick and centred on its position, so -0.5 puts its top at y = 0.
        tile.transform().setPosition({0.0f, -0.5f, z + kTileLength * 0.5f});
        auto& box = tile.addComponent<engine::BoxCollider>(glm::vec3(kTrackWidth, 1.0f, kTileLength));
        box.setMaterial({"Asphalt", 0.8f, 0.0f});
    }
}

bool DriveSession::spawnCar(int carIndex) {
    const game::BL_PlayerCars* catalogue = game::BL_PlayerCars::Instance();
    if (!catalogue) {
        error_ = "the car catalogue is missing";
        return false;
    }
    // Negative indices are rejected before the cast to size_t below, which would turn them into
    // huge values.
    if (carIndex < 0 || carIndex >= static_cast<int>(catalogue->cars.size())) {
        error_ = "no catalogue car " + std::to_string(carIndex) + " (there are " +
                 std::to_string(catalogue->cars.size()) + ")";
        return false;
    }
    carName_ = catalogue->cars[static_cast<size_t>(carIndex)].playerCar.name;
    auto recipe = catalogue->cars[static_cast<size_t>(carIndex)].playerCar.get();
    if (!recipe) {
        error_ = "car template \"" + carName_ + "\" is not registered";
        return false;
    }
    // Spawned 5 cm above the road, to drop onto its wheels during settle().
    carObject_ = &engine_->scene().instantiate(*recipe, glm::vec3(0.0f, 0.05f, 0.0f));
    controller_ = carObject_->getComponent<game::VX_CarControllerV3>();
    body_ = carObject_->getComponent<engine::RigidBody>();
    if (!controller_ || !body_) {
        error_ = "car template \"" + carName_ + "\" has no vehicle controller or rigid body";
        return false;
    }
    return true;
}

// Held on the handbrake while the engine starts and the automatic gearbox settles in first.
void DriveSession::settle() {
    // Calls frame() directly rather than step(), so these 2.5 seconds add no time, shifts or
    // lateral peak to the results.
    for (float t = 0.0f; t < kSettleSeconds; t += kStep) {
        inputs(0.0f, 0.0f, 0.0f, 1.0f);
        engine_->frame(kStep);
    }
    // Baselines for record(): without them the first step could log a false shift or a jump in
    // acceleration.
    lastGear_ = displayGear();
    lastVelocity_ = body_->velocity();
    seconds_ = 0.0f;
}

void DriveSession::inputs(float gas, float brake, float steer, float handbrake) {
    controller_->gasInput = gas;
    controller_->brakeInput = brake;
    controller_->steerInput = steer;
    controller_->handbrakeInput = handbrake;
}

// Takes the controller's verticalAngle off the input to offset its heading correction. Call it
// after holdSpeed() or inputs(), which overwrite steerInput.
void DriveSession::steerAgainstHeadingCorrection(float steer) {
    controller_->steerInput = steer - controller_->verticalAngle;
}

// Throttle is 0.3 at the target, full from 3.5 km/h below it and zero from 1.5 km/h above. Braking
// begins beyond 5 km/h over, at about 0.25, and is full at 20 over; throttle and brake are not
// applied together.
void DriveSession::holdSpeed(float targetKmh, float steer) {
    const float error = targetKmh - speedKmh();
    const float gas = engine::math::clamp01(error * 0.2f + 0.3f);
    const float brake = error < -5.0f ? engine::math::clamp01(-error * 0.05f) : 0.0f;
    inputs(brake > 0.0f ? 0.0f : gas, brake, steer);
}

void DriveSession::step() {
    engine_->frame(kStep);
    seconds_ += kStep;
    record();
}

// currentGear counts from zero, so first gear shows as 1; reverse shows as -1.
int DriveSession::displayGear() const {
    return controller_->direction < 0 ? -1 : controller_->currentGear + 1;
}

void DriveSession::record() {
    const int gear = displayGear();
    if (gear != lastGear_) shifts_.push_back({gear, speedKmh(), seconds_});
    lastGear_ = gear;

    const glm::vec3 v = body_->velocity();
    const glm::vec3 right = carObject_->transform().right();
    const float lateral = glm::dot((v - lastVelocity_) / kStep, right);
    lastVelocity_ = v;
    // Smooths out single-step jolts: each step closes 0.02 / 0.1 = 0.2 of the gap, so a one-step
    // spike of 10 m/s² from rest registers as 2.
    lateralAccel_ += (lateral - lateralAccel_) * engine::math::clamp01(kStep / kLateralSmoothing);
    peakLateralG_ = std::max(peakLateralG_, std::abs(lateralAccel_) / kGravity);
}

// The length of the whole velocity vector, so it is positive in reverse too and includes vertical
// motion.
float DriveSession::speedKmh() const { return glm::length(body_->velocity()) * engine::math::kKmhPerMs; }

glm::vec3 DriveSession::position() const { return carObject_->transform().position(); }

// Zero along +z and positive towards +x. The result wraps at 180 degrees, so differences are
// meaningful just for small turns.
float DriveSession::yawDegrees() const {
    const glm::vec3 f = carObject_->transform().forward();
    return std::atan2(f.x, f.z) * engine::math::kRadToDeg;
}

// True while the car leans less than 60 degrees from vertical, where up.y is cos 60° = 0.5.
bool DriveSession::upright() const { return carObject_->transform().up().y > 0.5f; }

FinalState DriveSession::finalState() const {
    FinalState s;
    s.seconds = seconds_;
    s.speedKmh = speedKmh();
    s.gear = displayGear();
    s.engineRPM = controller_->engineRPM;
    s.position = position();
    s.yawDegrees = yawDegrees();
    s.upright = upright();
    s.engineRunning = controller_->engineRunning;
    return s;
}

}  // namespace content::drive
