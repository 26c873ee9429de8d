// The controller's lifecycle: set-up on creation, the spawn announcements, and the order
// of the per-frame and per-physics-step work. The pieces themselves live under
// game/vehicle/controller, aids, damage and audio.
#include "game/vehicle/VX_CarControllerV3.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {

engine::Event<VX_CarControllerV3*> VX_CarControllerV3::OnVXPlayerSpawned;

void VX_CarControllerV3::awake() {
    RegisterRoutines();
    const VX_Settings& settings = SettingsOrDefault(*this);
    if (settings.overrideFixedTimeStep) time().setFixedDeltaTime(settings.fixedTimeStep);
    GetControllerType();

    rigid = getComponent<engine::RigidBody>();
    if (rigid) rigid->setMaxAngularVelocity(settings.maxAngularVelocity);

    SetUpWheels();
    FindRoad();
    orgSteerAngle = steerAngle;
    SortLights();

    allContactParticles = &scene().createObject("All Contact Particles", &object());

    TorqueCurve();
    SoundsInitialize();
    if (useDamage) DamageInit();
    if (runEngineAtAwake()) StartEngine();
    AddChassisLean();

    if (settings.behaviorType == VX_Settings::BehaviorType::Brisklane) ApplyBrisklaneAids();
}

void VX_CarControllerV3::onEnable() {
    OnVXPlayerSpawned.raise(this);
    // Second gear to begin with; a one-gear car has only first.
    currentGear = std::min(1, totalGears - 1);
    changingGear = false;
}

void VX_CarControllerV3::start() { OnVXPlayerSpawned.raise(this); }

void VX_CarControllerV3::update() {
    Inputs();
    Sounds();
    BLVariables();
    ResetCar();
    if (useDamage) Damage();
    SteeringWheelModel();
    indicatorTimer += time().deltaTime();
    SteeringAdjuster();
    Launch();
}

void VX_CarControllerV3::fixedUpdate() {
    TorqueCurve();
    // Fewer gears than before (authored during play) must not leave the gearbox past the last one.
    currentGear = engine::math::clamp(currentGear, 0, totalGears - 1);
    EngineStep();
    if (canControl) {
        Gearbox();
        Clutch();
    }
    AntiRollBars();
    RevLimiter();
    Turbo();
    NOS();
    if (steeringHelper) SteerHelper();
    if (tractionHelper) TractionHelper();
    if (ESP) ESPCheck();
    HighwayBrakingHelper();
    // The marker's place on the car, read down the hierarchy: the round trip through world
    // space came back a few millionths off each step, which moved the centre of mass (and
    // made the body work out its mass properties again) every step.
    if (rigid && COM) rigid->setCenterOfMass(COM->transform().positionIn(transform()));
    steerHelperLinearVelStrength = engine::math::clamp01(highwaySteeringHelper / 10.0f);
}

// ---- Read-only properties --------------------------------------------------------------------

bool VX_CarControllerV3::runEngineAtAwake() const { return SettingsOrDefault(*this).runEngineAtAwake; }
bool VX_CarControllerV3::autoReverse() const { return SettingsOrDefault(*this).autoReverse; }
bool VX_CarControllerV3::automaticGear() const { return SettingsOrDefault(*this).useAutomaticGear; }

}  // namespace game
