#pragma once
// One traffic vehicle: holds its lane at a cruising speed, slows behind the traffic ahead
// that its look-ahead volume sees, changes lanes now and then with its signals on, moves
// over when flashed ("ChangeLines"), and coasts to a stop with hazard lights after a
// crash. It has no engine model: every physics step its body's velocity is pulled
// towards its forward axis times desiredSpeed.
//
// The traffic pool creates vehicles once, parks them and reuses them: it moves one to a
// fresh lane and distance, then sends "OnReAligned" so the vehicle starts a new life.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class MeshRenderer;
class RigidBody;
class BoxCollider;
class Light;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class BL_GamePlayHandler;
class BL_TrafficPooling;

class BL_TrafficCar : public engine::ComponentT<BL_TrafficCar> {
public:
    enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };  // All: hazard lights

    static constexpr const char* kTriggerVolumeName = "TriggerVolume";
    static constexpr const char* kTriggerVolumeLayerName = "TrafficCarVolume";
    static constexpr const char* kEngineSoundName = "Engine Sound";
    static constexpr float kNoVehicleAhead = 50.0f;     // m, the gap assumed when none is seen
    static constexpr float kSpawnProtection = 0.5f;     // s after placement in which contacts are ignored
    static constexpr float kSpeedUpInterval = 4.0f;     // s between forgetting the vehicle ahead
    static constexpr int kLaneChangeMinSeconds = 15;    // the lane-change timer, whole seconds
    static constexpr int kLaneChangeMaxSeconds = 44;
    static constexpr float kLaneChangeYaw = 5.0f;       // degrees of heading while changing lane
    static constexpr float kLaneArrival = 0.5f;         // m from the target lane's x that counts as there

    engine::Handle<BL_GamePlayHandler> BL_GamePlayHandlerInstance;  // looked up on first use
    engine::Handle<BL_TrafficPooling> BL_TrafficPoolingInstance;    // looked up on first use
    engine::Handle<engine::RigidBody> rigid;
    bool immobilized = false;
    engine::Handle<engine::BoxCollider> bodyCollider;     // authored, else the first box among the children
    engine::Handle<engine::BoxCollider> triggerCollider;  // the look-ahead volume, made at creation
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;          // index into the pool's lanes
    float maximumSpeed = 10.0f;   // m/s, cruising speed for this life
    float _maximumSpeed = 10.0f;  // m/s, the authored cruising speed
    float desiredSpeed = 0.0f;    // m/s
    float distance = kNoVehicleAhead;  // m to the traffic vehicle ahead
    float halfLength = 0.0f;           // m, half the body's length, measured at creation
    float aheadHalfLength = 0.0f;      // m, half the length of the vehicle ahead as last seen
    glm::quat steeringAngle{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<engine::Handle<engine::SceneObject>> wheelModels;
    float wheelRotation = 0.0f;  // degrees
    std::vector<engine::Handle<engine::Light>> headLights;
    std::vector<engine::Handle<engine::Light>> brakeLights;
    std::vector<engine::Handle<engine::Light>> signalLights;
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0.0f;      // s into the one-second blink cycle
    float spawnProtection = 0.0f;  // s since the last placement
    engine::ClipPtr engineSound;
    engine::Handle<engine::AudioSource> engineSoundSource;

    // Asks for a lane change to a random side; ignored while one is under way.
    void ChangeLines();
    // Forgets the vehicle ahead.
    void SpeedUp();
    // Starts a new life after the pool has moved the vehicle.
    void OnReAligned();

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    BL_GamePlayHandler* raceController();
    // The race mode is two-way traffic (then vehicles neither steer nor change lane).
    bool twoWay();
    BL_TrafficPooling* pool();

    // Creation.
    void setUpBody();
    void makeLampsVisualOnly();
    void matchGlowsToLamps();  // each lamp's glow shown exactly when its intensity calls for it
    void buildTriggerVolume();
    void putOnLayers();

    // Every frame.
    void updateSignals(float dt);
    bool signalsDark_ = false;  // the signal lamps were all put out while signalling nothing
    // Head and brake lamps all stood at these targets after the last fade.
    bool lampsSettled_ = false;
    float settledHead_ = 0.0f, settledBrake_ = 0.0f;
    void updateLamps(float dt);
    void spinWheels(float dt);
    // The wheel models' renderers, one for each model, found when the models are first
    // turned (an empty handle for a model without one of its own, which is always turned).
    bool wheelsSeen();
    std::vector<engine::Handle<engine::MeshRenderer>> wheelRenderers_;

    // Every physics step.
    void updateDesiredSpeed(float dt);
    void steer(float dt);
    void driveBody(float dt);
    void changeLane();
};

}  // namespace game
