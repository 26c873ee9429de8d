#pragma once
// The vehicle controller: one per drivable car, on its root object. It owns the car's
// rigid body, its wheel components, the engine, gearbox and clutch, the driver inputs,
// the driving aids, the body damage and the car's sounds.
//
// The public fields are the car's shared state: the wheels, touch controls, dashboard,
// race and garage read and write them directly. Settings come first, then the
// vehicle state, then the aid, damage and sound fields. The behaviour lives in small
// files under game/vehicle/controller, aids, damage and audio.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class RigidBody;
class AudioSource;
class ParticleSystem;
class Input;
struct Collision;
}  // namespace engine

namespace game {

class VX_WheelCollider;
class VX_Light;
class BL_RoadPooling;
class VX_DeformableMesh;

// One body mesh's undamaged vertex positions, mesh-local metres.
struct originalMeshVerts {
    std::vector<glm::vec3> meshVerts;
};

class VX_CarControllerV3 : public engine::ComponentT<VX_CarControllerV3> {
public:
    enum class WheelType : int32_t { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };
    enum class SteeringWheelRotateAround : int32_t { XAxis = 0, YAxis = 1, ZAxis = 2 };
    enum class IndicatorsOn : int32_t { Off = 0, Right = 1, Left = 2, All = 3 };

    using onVXPlayerSpawned = std::function<void(VX_CarControllerV3*)>;
    // Raised with the controller when a car is enabled and again when it starts.
    static engine::Event<VX_CarControllerV3*> OnVXPlayerSpawned;

    // ---- Configuration and set-up -------------------------------------------------------
    CachedAsset<VX_Settings> VXSettingsInstance;  // read through VXSettings()
    engine::Handle<engine::RigidBody> rigid;      // the car's own body

    engine::Handle<engine::SceneObject> FrontLeftWheelTransform;  // visible wheel models
    engine::Handle<engine::SceneObject> FrontRightWheelTransform;
    engine::Handle<engine::SceneObject> RearLeftWheelTransform;
    engine::Handle<engine::SceneObject> RearRightWheelTransform;

    engine::Handle<VX_WheelCollider> FrontLeftWheelCollider;  // wheel components
    engine::Handle<VX_WheelCollider> FrontRightWheelCollider;
    engine::Handle<VX_WheelCollider> RearLeftWheelCollider;
    engine::Handle<VX_WheelCollider> RearRightWheelCollider;

    std::vector<engine::Handle<VX_WheelCollider>> allWheelColliders;       // every wheel under the car
    std::vector<engine::Handle<engine::SceneObject>> allWheelTransforms;   // FL, FR, RL, RR models
    std::vector<engine::Handle<engine::SceneObject>> ExtraRearWheelsTransform;
    std::vector<engine::Handle<VX_WheelCollider>> ExtraRearWheelsCollider;  // index-paired with the models
    bool applyEngineTorqueToExtraRearWheelColliders = true;

    engine::Handle<engine::SceneObject> SteeringWheel;  // optional interior model
    glm::quat orgSteeringWheelRot{1.0f, 0.0f, 0.0f, 0.0f};  // rest rotation, captured on first use
    SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::XAxis;
    float steeringWheelAngleMultiplier = 3.0f;  // model degrees per degree of wheel steer

    WheelType _wheelTypeChoise = WheelType::RWD;  // driven axle(s)
    float biasedWheelTorque = 100.0f;             // percent of torque to the rear axle with BIASED
    engine::Handle<engine::SceneObject> COM;      // centre-of-mass marker

    bool canControl = true;          // driver inputs are read; gearbox and clutch run
    bool engineRunning = false;      // engine is running
    bool semiAutomaticGear = false;  // semi-automatic mode
    bool canGoReverseNow = false;    // reverse may be engaged

    std::vector<engine::AnimationCurve> engineTorqueCurve;  // torque factor per gear over wheel speed (km/h)
    std::vector<float> targetSpeedForGear;                   // up-shift speed per gear but the last, km/h
    std::vector<float> maxSpeedForGear;                      // top speed per gear, km/h

    float engineTorque = 2000.0f;  // N m per driven wheel before curve, clutch and inputs
    float brakeTorque = 5000.0f;   // N m, full brake
    float maxEngineRPM = 7000.0f;  // rpm, red line
    float minEngineRPM = 1000.0f;  // rpm, idle
    float engineInertia = 1.0f;    // scales the rpm change per step (x 100 rpm)
    bool useRevLimiter = true;
    bool useExhaustFlame = true;
    bool useClutchMarginAtFirstGear = true;
    bool steerAngleSensitivityAdjuster = false;

    float steerAngle = 40.0f;                  // degrees, present maximum front-wheel steer
    float highspeedsteerAngle = 10.0f;         // degrees, reached at highspeedsteerAngleAtspeed
    float highspeedsteerAngleAtspeed = 80.0f;  // km/h
    float orgSteerAngle = 0.0f;                // degrees, authored steerAngle captured at creation

    float antiRollFrontHorizontal = 5000.0f;  // N per unit of travel difference
    float antiRollRearHorizontal = 5000.0f;   // N per unit of travel difference
    float antiRollVertical = 0.0f;            // N per unit of travel difference (anti-pitch)
    float downForce = 25.0f;                  // not read at run time

    float maxspeed = 220.0f;    // km/h, top speed; basis of gear table and curves
    float orgMaxSpeed = 0.0f;   // km/h, maxspeed at the last curve generation
    int totalGears = 6;         // forward gears
    float gearShiftingDelay = 0.35f;       // s, length of a gear change
    float gearShiftingThreshold = 0.85f;   // share of the gear's part of maxspeed to shift up at
    float orgGearShiftingThreshold = 0.0f;  // threshold at the last curve generation
    float clutchInertia = 0.25f;           // clutch slip held at a standstill in first gear (0..1)
    bool autoGenerateGearCurves = true;
    bool autoGenerateTargetSpeedsForChangingGear = true;

    engine::Handle<engine::SceneObject> chassis;  // body part that leans
    float chassisVerticalLean = 10.0f;
    float chassisHorizontalLean = 10.0f;

    std::vector<engine::Handle<VX_Light>> headLights;
    std::vector<engine::Handle<VX_Light>> brakeLights;
    std::vector<engine::Handle<VX_Light>> reverseLights;
    std::vector<engine::Handle<VX_Light>> indicatorLights;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;  // also sounds the horn or siren
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;
    float indicatorTimer = 0.0f;  // s, advanced every frame; reset by the lights

    engine::Handle<engine::SceneObject> allContactParticles;  // "All Contact Particles"
    engine::Handle<BL_RoadPooling> roadPooling;               // the race scene's road, if any

    float minimumSpeed = 20.0f;           // km/h: no braking and creep throttle below it
    bool useHelpersForHighway = true;
    float highwaySteeringHelper = 4.0f;   // sets steerHelperLinearVelStrength (/ 10)
    float highwayBrakingHelper = 4.0f;    // extra braking deceleration: 2 x brake x this, m/s²

    // ---- Vehicle state --------------------------------------------------------------------
    float speed = 0.0f;         // km/h, length of the body's velocity x 3.6
    float engineRPM = 0.0f;     // rpm, smoothed
    float rawEngineRPM = 0.0f;  // rpm, unsmoothed
    int currentGear = 0;        // 0 = first; reverse is gear 0 with direction -1
    int direction = 1;          // 1 forward, -1 reverse
    bool changingGear = false;
    bool NGear = false;           // neutral held
    float gasInput = 0.0f;        // -1..1 from the keyboard axis, 0..1 otherwise
    float brakeInput = 0.0f;      // 0..1
    float steerInput = 0.0f;      // -1 (left) .. 1 (right)
    float handbrakeInput = 0.0f;  // 0..1
    float boostInput = 1.0f;      // 1 (none) .. 2.5, torque multiplier request
    float clutchInput = 0.0f;     // 0 engaged .. 1 open
    float fuelInput = 0.0f;       // 1 while the engine runs
    bool cutGas = false;          // the rev limiter has cut the throttle
    float idleInput = 0.0f;       // 0..1, idle throttle
    float minGasInput = 0.0f;     // 0..1, creep throttle below minimumSpeed
    bool permanentGas = false;    // forces full raw throttle
    float launched = 0.0f;        // s the throttle has been held, 0..1
    bool sleepingRigid = false;   // the car is at rest
    float verticalAngle = 0.0f;   // -2..2, heading correction added to the steering
    float NoS = 100.0f;           // nitrous charge, 0..100
    float turboBoost = 0.0f;      // turbo pressure, 0..30
    bool useNOS = false;
    float NoSConsumption = 25.0f;     // charge per second of boost
    float NoSRegenerateTime = 10.0f;  // s since the last boost
    bool useTurbo = false;

    // ---- Driving aids ---------------------------------------------------------------------
    bool ABS = false;
    bool TCS = false;
    bool ESP = false;
    bool steeringHelper = true;
    bool tractionHelper = true;
    float ABSThreshold = 0.35f;  // brake-weighted forward slip at which a brake is released
    float TCSThreshold = 0.25f;  // not read at run time
    float TCSStrength = 1.0f;
    float ESPThreshold = 0.25f;  // axle side slip (rad) at which the stability program acts
    float ESPStrength = 0.25f;   // share of brakeTorque used for stability braking
    float steerHelperLinearVelStrength = 0.1f;   // share of the heading change given to the velocity
    float steerHelperAngularVelStrength = 0.5f;  // gain of the yaw correction
    float tractionHelperStrength = 0.5f;         // gain of the front-grip reduction
    bool ABSAct = false;
    bool TCSAct = false;
    bool ESPAct = false;
    bool overSteering = false;
    bool underSteering = false;
    float frontSlip = 0.0f;  // rad, sum of the front wheels' sideways slip
    float rearSlip = 0.0f;   // rad, sum of the rear wheels' sideways slip
    engine::Handle<engine::SceneObject> steeringDirection;  // marker: steering direction
    engine::Handle<engine::SceneObject> velocityDirection;  // marker: smoothed travel direction
    float velocityAngle = 0.0f;  // deg/s, yaw rate signed by travel direction
    float oldRotation = 0.0f;    // degrees, yaw at the previous helper step
    float angle = 0.0f;          // rad, drift angle
    float angularVelo = 0.0f;    // rad/s, yaw rate

    // ---- Damage ---------------------------------------------------------------------------
    bool useDamage = true;
    std::vector<engine::Handle<VX_DeformableMesh>> deformableMeshFilters;  // body meshes that dent
    std::vector<originalMeshVerts> originalMeshData;  // undamaged vertices, index-paired
    float randomizeVertices = 1.0f;  // jitter strength
    float damageRadius = 0.5f;       // mesh-local metres around a contact
    float minimumVertDistanceForDamagedMesh = 0.002f;  // metres: closer counts as repaired
    bool repaired = true;
    float maximumDamage = 0.5f;          // metres a vertex may move; <= 0 unlimited
    float minimumCollisionForce = 5.0f;  // m/s relative contact speed
    float damageMultiplier = 1.0f;
    int maximumContactSparkle = 5;  // pooled spark effects
    std::vector<engine::Handle<engine::ParticleSystem>> contactSparkeList;
    bool repairNow = false;
    glm::vec3 localVector{0.0f};               // car-local dent direction and depth, metres
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};     // applied to each dent offset
    float resetTime = 0.0f;                    // s lying on the side or roof

    // ---- Sound ----------------------------------------------------------------------------
    engine::ClipPtr engineStartClip;
    engine::ClipPtr engineClipOn;
    engine::ClipPtr engineClipOff;
    engine::ClipPtr engineClipIdle;
    engine::ClipPtr hornClip;
    engine::Handle<engine::AudioSource> engineStartSound;
    engine::Handle<engine::AudioSource> engineSoundOn;
    engine::Handle<engine::AudioSource> engineSoundOff;
    engine::Handle<engine::AudioSource> engineSoundIdle;
    engine::Handle<engine::AudioSource> gearShiftingSound;
    engine::Handle<engine::AudioSource> crashSound;
    engine::Handle<engine::AudioSource> reversingSound;
    engine::Handle<engine::AudioSource> windSound;
    engine::Handle<engine::AudioSource> brakeSound;
    engine::Handle<engine::AudioSource> hornSound;
    engine::Handle<engine::AudioSource> NOSSound;
    engine::Handle<engine::AudioSource> turboSound;
    engine::Handle<engine::AudioSource> blowSound;
    float minEngineSoundPitch = 0.75f;   // pitch at 0 rpm
    float maxEngineSoundPitch = 1.75f;   // pitch at 7000 rpm
    float minEngineSoundVolume = 0.05f;  // lower bound of the on/off layers
    float maxEngineSoundVolume = 0.85f;  // upper bound of the on/off layers; idle volume at 0 rpm

    // ---- Read-only properties -------------------------------------------------------------
    VX_Settings* VXSettings() const { return VXSettingsInstance.get(); }
    bool runEngineAtAwake() const;
    bool autoReverse() const;
    bool automaticGear() const;
    float _gasInput() const;
    float _brakeInput() const;
    float _boostInput() const;
    float _steerInput() const { return steerInput + verticalAngle; }
    engine::TemplateRef contactSparkle() const;
    std::vector<engine::ClipRef> gearShiftingClips() const;
    std::vector<engine::ClipRef> crashClips() const;
    engine::ClipPtr reversingClip() const;
    engine::ClipPtr windClip() const;
    engine::ClipPtr brakeClip() const;
    engine::ClipPtr NOSClip() const;
    engine::ClipPtr turboClip() const;
    engine::ClipPtr sirenClip() const;

    // ---- Operations -----------------------------------------------------------------------
    void StartEngine();
    void KillEngine();
    void KillOrStartEngine();
    void TorqueCurve();
    void CreateWheelColliders();
    void LoadOriginalMeshData();
    void GetControllerType();
    void PreviewSmokeParticle(bool state);
    bool OverTorque() const;
    void ChangingGear(int gear);  // starts the "ChangingGear" routine; -1 = reverse
    void BLVariables();
    void AntiRollBars();
    void SteerHelper();
    void TractionHelper();
    void ESPCheck();
    void DamageInit();
    void Damage();
    void CollisionParticles(const glm::vec3& contactPoint);
    void ResetCar();
    void SoundsInitialize();
    void Sounds();
    void ApplyEngineSound(float input);

    // ---- Lifecycle ------------------------------------------------------------------------
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    // Per-step and per-frame pieces, each in its own file.
    void Inputs();
    void KeyboardInputs();
    void FindRoad();
    void RoadEdgeLimit();
    void SteeringAdjuster();
    void Launch();
    void EngineStep();
    void Gearbox();
    void Clutch();
    void RevLimiter();
    void NOS();
    void Turbo();
    void HighwayBrakingHelper();
    void SteeringWheelModel();
    void ReverseSound();
    void CreateNitrousSources();
    void CreateTurboSource();
    void PlayRandomBlowOff();
    void RegisterRoutines();
    void SetUpWheels();
    void SortLights();
    void AddChassisLean();
    void ApplyBrisklaneAids();
    float SumWheelSpeed(bool front) const;
    float frontLeftSteerAngle() const;

    bool steeringWheelRestCaptured_ = false;  // orgSteeringWheelRot holds the model's rest
};

}  // namespace game
