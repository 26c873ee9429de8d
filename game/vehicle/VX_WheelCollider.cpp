/*
 * Sets up one car wheel and turns the controller's state into commands for its physics wheel.
 * Waking finds the car and its body, then prepares the skid-mark store, friction curves, skid
 * sound and particle systems; starting collects the car's other wheels. Each frame, motor torque
 * is written first, then the steer angle on front wheels, then brake torque, all computed from the
 * controller's current values. Each physics step refreshes wheelRPMToSpeed, which the motor torque
 * of later frames uses to read the gear's curve. Both per-frame and per-step work stop while the
 * controller is absent or disabled.
 */
#include "game/vehicle/VX_WheelCollider.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/VX_Skidmarks.h"
#include "game/vehicle/wheel/DriveRules.h"

namespace game {

using engine::math::clamp;
using engine::math::clamp01;

namespace {

// Lets callers read settings without a null check: when there is no asset, they get one
// default-built object that lives as long as the program.
const VX_Settings& settingsOrDefaults(const VX_Settings* s) {
    static const VX_Settings defaults;
    return s ? *s : defaults;
}

// A wheel's place is decided by identity with the controller's four handles, so an extra rear
// wheel comes out as Other and is recognised separately by isExtraRearWheel.
wheel::WheelPlace placeOf(const VX_CarControllerV3& car, const VX_WheelCollider* self) {
    if (car.FrontLeftWheelCollider == self) return wheel::WheelPlace::FrontLeft;
    if (car.FrontRightWheelCollider == self) return wheel::WheelPlace::FrontRight;
    if (car.RearLeftWheelCollider == self) return wheel::WheelPlace::RearLeft;
    if (car.RearRightWheelCollider == self) return wheel::WheelPlace::RearRight;
    return wheel::WheelPlace::Other;
}

bool isExtraRearWheel(const VX_CarControllerV3& car, const VX_WheelCollider* self) {
    return std::any_of(car.ExtraRearWheelsCollider.begin(), car.ExtraRearWheelsCollider.end(),
                       [self](const engine::Handle<VX_WheelCollider>& w) { return w == self; });
}

}  // namespace

const std::vector<VX_GroundMaterials::GroundMaterialFrictions>& VX_WheelCollider::physicsFrictions() const {
    static const std::vector<VX_GroundMaterials::GroundMaterialFrictions> none;
    const VX_GroundMaterials* g = VXGroundMaterials();
    return g ? g->frictions : none;
}

// The lookup repeats on each call while the handle is empty, so the result can be null and callers
// must allow for that.
engine::WheelCollider* VX_WheelCollider::wheelCollider() {
    if (!_wheelCollider) _wheelCollider = getComponent<engine::WheelCollider>();
    return _wheelCollider.get();
}

engine::WheelFrictionCurve VX_WheelCollider::SetFrictionCurves(engine::WheelFrictionCurve curve, float extremumSlip,
                                                               float extremumValue, float asymptoteSlip,
                                                               float asymptoteValue) {
    curve.extremumSlip = extremumSlip;
    curve.extremumValue = extremumValue;
    curve.asymptoteSlip = asymptoteSlip;
    curve.asymptoteValue = asymptoteValue;
    return curve;
}

// Without a controller the wheel's own object stands in for the car, so the skid sound still gets
// an owner.
engine::SceneObject& VX_WheelCollider::carObject() const {
    return carController ? carController->object() : object();
}

bool VX_WheelCollider::controllerActive() const { return carController && carController->enabled(); }

// Without a physics wheel this returns false and leaves hit as the caller made it.
bool VX_WheelCollider::groundHit(engine::WheelHit& hit) {
    engine::WheelCollider* wc = wheelCollider();
    return wc && wc->getGroundHit(hit);
}

// ---- Set-up ---------------------------------------------------------------------------------

void VX_WheelCollider::awake() {
    carController = getComponentInParent<VX_CarControllerV3>(true);
    if (carController && carController->rigid) rigid = carController->rigid;
    if (!rigid) rigid = getComponentInParent<engine::RigidBody>(true);

    findSkidmarks();
    engine::WheelCollider* wc = wheelCollider();
    if (wc) {
        // The wheel's mass follows the body's: a 1500 kg car gives each wheel 100 kg.
        if (rigid) wc->setMass(rigid->mass() / 15.0f);
        reshapeFrictionCurves();
    }
    createSkidSound();
    createParticles();
}

// The scene is searched before anything is made, so the wheels share one store: the first to find
// none makes it from the template, and later ones pick that up. With skid marks turned off the
// handle is left untouched.
void VX_WheelCollider::findSkidmarks() {
    const VX_Settings& s = settingsOrDefaults(VXSettings());
    if (s.dontUseSkidmarks) return;
    skidmarks = scene().findObjectOfType<VX_Skidmarks>(true);
    if (skidmarks) return;
    if (auto recipe = s.skidmarksManager.get()) {
        engine::SceneObject& made = scene().instantiate(*recipe, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        skidmarks = made.getComponentInChildren<VX_Skidmarks>(true);
    }
}

// Needs a physics wheel, which awake checks first. SetFrictionCurves keeps stiffness, so the
// stiffness values saved below are the physics wheel's own even after the Brisklane reshaping.
void VX_WheelCollider::reshapeFrictionCurves() {
    engine::WheelCollider* wc = wheelCollider();
    forwardFrictionCurve = wc->forwardFriction();
    sidewaysFrictionCurve = wc->sidewaysFriction();
    if (settingsOrDefaults(VXSettings()).behaviorType == VX_Settings::BehaviorType::Brisklane) {
        forwardFrictionCurve = SetFrictionCurves(forwardFrictionCurve, 0.2f, 2.0f, 2.0f, 2.0f);
        sidewaysFrictionCurve = SetFrictionCurves(sidewaysFrictionCurve, 0.25f, 2.0f, 2.0f, 2.0f);
        // Keeps the force application point between 0.35 and 1: a distance of 0 becomes 0.35,
        // while 0.5 stays.
        wc->setForceAppPointDistance(clamp(wc->forceAppPointDistance(), 0.35f, 1.0f));
    }
    orgForwardStiffness = forwardFrictionCurve.stiffness;
    orgSidewaysStiffness = sidewaysFrictionCurve.stiffness;
    writeCurves();
}

void VX_WheelCollider::writeCurves() {
    engine::WheelCollider* wc = wheelCollider();
    if (!wc) return;
    wc->setForwardFriction(forwardFrictionCurve);
    wc->setSidewaysFriction(sidewaysFrictionCurve);
}

void VX_WheelCollider::createSkidSound() {
    engine::SceneObject& car = carObject();
    const bool shared = settingsOrDefaults(VXSettings()).useSharedAudioSources;
    // With shared sources, the first wheel creates the sound under the car's container and the
    // others find it by this path. The path must match the names NewAudioSource gives, or every
    // wheel would add its own source.
    if (shared) {
        const std::string path = std::string(VX_CreateAudioSource::kContainerName) + "/" + kSkidSoundName;
        if (engine::Transform* existing = car.transform().find(path)) {
            audioSource = existing->object().getComponent<engine::AudioSource>();
            if (audioSource) return;
        }
    }
    // Starts silent at volume 0 and looping. If audioClip is still empty, NewAudioSource only
    // marks the source to play on awake and does not start it.
    audioSource = VX_CreateAudioSource::NewAudioSource(car, kSkidSoundName, 5.0f, 50.0f, 0.0f, audioClip, true,
                                                       true, false);
    // NewAudioSource places the source at the car's origin, so an unshared one is moved to this
    // wheel.
    if (audioSource && !shared) audioSource->transform().setPosition(transform().position());
}

void VX_WheelCollider::createParticles() {
    if (settingsOrDefaults(VXSettings()).dontUseAnyParticleEffects) return;
    for (const auto& entry : physicsFrictions()) {
        engine::Handle<engine::ParticleSystem> particles;
        if (auto recipe = entry.groundParticles.get()) {
            engine::SceneObject& made =
                scene().instantiate(*recipe, transform().position(), transform().rotation(), &object());
            made.transform().setLocalPosition(glm::vec3(0.0f));
            made.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
            particles = made.getComponentInChildren<engine::ParticleSystem>(true);
            if (particles) particles->emission = false;
        }
        // An empty handle is pushed too when an entry has no template; skipping it would shift
        // later systems away from their ground-material index.
        allWheelParticles.push_back(particles);
    }
}

void VX_WheelCollider::start() {
    allWheelColliders.clear();
    if (!carController) return;
    // Leaves out this wheel itself, so isSkidding compares it only with the others.
    for (const auto& w : carController->allWheelColliders)
        if (w && w.get() != this) allWheelColliders.push_back(w);
}

// ---- Every frame ----------------------------------------------------------------------------

void VX_WheelCollider::update() {
    if (!controllerActive() || !wheelCollider()) return;
    if (!carController->sleepingRigid) {
        WheelAlign();
        // WheelAlign can disable a wheel that has no visible model, so the state is checked again
        // before going on.
        if (!enabled()) return;
        WheelCamber();
    }
    applyDriveTorque();
    if (wheel::isFront(placeOf(*carController, this))) ApplySteering();
    applyBrakes();
}

void VX_WheelCollider::applyDriveTorque() {
    const VX_CarControllerV3& car = *carController;
    if (auto share = wheel::driveShare(car._wheelTypeChoise, placeOf(car, this), car.engineTorque,
                                       car.biasedWheelTorque))
        ApplyMotorTorque(*share);
    // An extra rear wheel gets the full engine torque rather than a share, and this call
    // overwrites any motor torque set just above.
    if (!car.ExtraRearWheelsCollider.empty() && car.applyEngineTorqueToExtraRearWheelColliders &&
        isExtraRearWheel(car, this))
        ApplyMotorTorque(car.engineTorque);
}

void VX_WheelCollider::applyBrakes() {
    const VX_CarControllerV3& car = *carController;
    const wheel::WheelPlace place = placeOf(car, this);
    if (auto brake = wheel::serviceBrake(place, car.brakeTorque, car._brakeInput(), car.handbrakeInput))
        ApplyBrakeTorque(*brake);
    // Runs after the service brake because brake torque is set, not added: when stability control
    // returns a value, it replaces the one just written.
    if (!car.ESP) return;
    if (auto brake = wheel::stabilityBrake(place, car.brakeTorque, car.ESPStrength, car.underSteering,
                                           car.overSteering, car.frontSlip, car.rearSlip))
        ApplyBrakeTorque(*brake);
}

// Traction control runs before the over-torque cut, so TCSAct is updated even when the torque ends
// up zero.
void VX_WheelCollider::ApplyMotorTorque(float torque) {
    VX_CarControllerV3& car = *carController;
    engine::WheelCollider* wc = wheelCollider();
    if (car.TCS) {
        engine::WheelHit hit;
        groundHit(hit);
        const wheel::AidResult tcs =
            wheel::tractionControl(torque, hit.forwardSlip, wc->rpm(), car.TCSStrength, car.engineTorque);
        car.TCSAct = tcs.acted;
        torque = tcs.torque;
    }
    if (OverTorque()) torque = 0.0f;

    float curve = 0.0f;  // a gear without a curve gives no drive
    const auto gear = static_cast<size_t>(std::max(car.currentGear, 0));
    // A negative gear reads curve 0. Multiplying by direction makes the lookup speed positive in
    // reverse: -20 with direction -1 is read at 20.
    if (gear < car.engineTorqueCurve.size())
        curve = car.engineTorqueCurve[gear].evaluate(wheelRPMToSpeed * static_cast<float>(car.direction));
    // For example, torque 500, boost 1, clutch 0.2, gas 0.5, curve 0.8 and direction -1 give 500 x
    // 0.8 x 0.5 x 0.8 = 160, applied as -160.
    wc->setMotorTorque(car._boostInput() * torque * (1.0f - car.clutchInput) * car._gasInput() * curve *
                       static_cast<float>(car.direction));
    car.ApplyEngineSound(0.0f);
}

void VX_WheelCollider::ApplySteering() {
    const VX_CarControllerV3& car = *carController;
    // The absolute value keeps the clamp bounds in order when steerAngle is negative. With an
    // angle of 40, an input of 1.5 asks for 60 and is held to 40.
    const float limit = std::abs(car.steerAngle);
    wheelCollider()->setSteerAngle(clamp(car.steerAngle * car._steerInput(), -limit, limit));
}

void VX_WheelCollider::ApplyBrakeTorque(float brake) {
    VX_CarControllerV3& car = *carController;
    // A handbrake input above 0.1 bypasses anti-lock, so the requested torque reaches the wheel
    // unreduced.
    if (car.ABS && car.handbrakeInput <= 0.1f) {
        engine::WheelHit hit;
        groundHit(hit);
        const wheel::AidResult abs = wheel::antiLock(brake, hit.forwardSlip, car.ABSThreshold);
        car.ABSAct = abs.acted;
        brake = abs.torque;
    }
    wheelCollider()->setBrakeTorque(std::max(brake, 0.0f));
}

// At exactly maxspeed the wheel still drives; only a higher speed or a stopped engine cuts the
// torque.
bool VX_WheelCollider::OverTorque() const {
    return carController && (carController->speed > carController->maxspeed || !carController->engineRunning);
}

// True when at least one other wheel has a larger totalSlip than this one: at 0.3 against 0.5 it
// is true, while the wheel with the most slip, or one with no others listed, gets false.
bool VX_WheelCollider::isSkidding() const {
    return std::any_of(allWheelColliders.begin(), allWheelColliders.end(),
                       [this](const engine::Handle<VX_WheelCollider>& w) { return w && w->totalSlip > totalSlip; });
}

// ---- Every physics step ---------------------------------------------------------------------

void VX_WheelCollider::fixedUpdate() {
    engine::WheelCollider* wc = wheelCollider();
    if (!controllerActive() || !wc) return;
    const float scale = rigid ? rigid->transform().lossyScale().y : 1.0f;
    // For example, 300 rpm with a 0.35 m radius at scale 1 gives 105 / 2.9, about 36.2. The sign
    // follows the spin direction.
    wheelRPMToSpeed = scale * (wc->rpm() * wc->radius() / 2.9f);
    SkidMarks();
    Frictions();
    Audio();
}

}  // namespace game
