#pragma once
// One wheel of the player's car, on the object of its physics wheel. Every frame it turns the
// vehicle controller's state into motor torque, brake torque and steer angle on the physics
// wheel and places the visible wheel model; every physics step it measures slip, lays skid
// marks, picks tyre stiffness, damping, particles and skid sound from the surface under it.
//
// The controller is its only master: the wheel reads the controller's public state and
// writes back only TCSAct and ABSAct. The controller assigns wheelModel at set-up, reads
// wheelRPMToSpeed and wheelCollider(); the traction helper writes
// tractionHelpedSidewaysStiffness; the customization screen writes camber.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_GroundMaterials.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class RigidBody;
class SceneObject;
class WheelCollider;
struct WheelHit;
}  // namespace engine

namespace game {

class VX_CarControllerV3;
class VX_Skidmarks;

class VX_WheelCollider : public engine::ComponentT<VX_WheelCollider> {
public:
    // The error line of a wheel without a visible model (wheel and car names around it).
    static constexpr const char* kMissingModelMiddle = " wheel of the ";
    static constexpr const char* kMissingModelEnd = " is missing wheel model. This wheel is disabled";
    static constexpr const char* kSkidSoundName = "Skid Sound AudioSource";

    CachedAsset<VX_Settings> VXSettingsInstance;                // read through VXSettings()
    CachedAsset<VX_GroundMaterials> VXGroundMaterialsInstance;  // read through VXGroundMaterials()
    engine::Handle<engine::WheelCollider> _wheelCollider;       // backing field of wheelCollider()
    engine::Handle<VX_CarControllerV3> carController;           // the car this wheel belongs to
    engine::Handle<engine::RigidBody> rigid;                    // the car's body
    std::vector<engine::Handle<VX_WheelCollider>> allWheelColliders;  // the car's other wheels
    engine::Handle<engine::SceneObject> wheelModel;                   // the visible wheel
    float wheelRotation = 0.0f;    // degrees, accumulated spin of the visible wheel
    float camber = 0.0f;           // degrees, camber angle (outwards tilt of the wheel's top)
    float wheelRPMToSpeed = 0.0f;  // wheel rim speed: rpm x radius (m) / 2.9 x the car's scale
    engine::Handle<VX_Skidmarks> skidmarks;  // the shared skid-mark store
    float startSlipValue = 0.25f;            // slip above which marks, particles and sound start
    int lastSkidmark = -1;                   // this wheel's previous mark section, -1: trail broken
    float wheelSlipAmountForward = 0.0f;     // |forward slip| of the last contact
    float wheelSlipAmountSideways = 0.0f;    // |sideways slip| of the last contact (rad)
    float totalSlip = 0.0f;                  // sideways + forward x 0.5
    float orgForwardStiffness = 1.0f;        // forward stiffness as set up
    float orgSidewaysStiffness = 1.0f;       // sideways stiffness as set up
    engine::WheelFrictionCurve forwardFrictionCurve;   // working copy of the physics wheel's
    engine::WheelFrictionCurve sidewaysFrictionCurve;  // working copy of the physics wheel's
    engine::Handle<engine::AudioSource> audioSource;   // the skid sound this wheel drives
    engine::ClipPtr audioClip;                         // skid sound of the current surface
    // One ground-particle system per ground-material entry, index-aligned (empty where the
    // entry has no particle template).
    std::vector<engine::Handle<engine::ParticleSystem>> allWheelParticles;
    engine::Handle<engine::ParticleSystem> emission;  // particles of the current surface
    float tractionHelpedSidewaysStiffness = 1.0f;     // factor on sideways stiffness (traction helper)

    VX_Settings* VXSettings() const { return VXSettingsInstance.get(); }
    VX_GroundMaterials* VXGroundMaterials() const { return VXGroundMaterialsInstance.get(); }
    VX_GroundMaterials* physicsMaterials() const { return VXGroundMaterials(); }
    const std::vector<VX_GroundMaterials::GroundMaterialFrictions>& physicsFrictions() const;

    // The physics wheel on this object, looked up on first use.
    engine::WheelCollider* wheelCollider();
    void setWheelCollider(engine::WheelCollider* wheel) { _wheelCollider = wheel; }

    // A copy of curve with its four shape numbers replaced; stiffness kept.
    static engine::WheelFrictionCurve SetFrictionCurves(engine::WheelFrictionCurve curve, float extremumSlip,
                                                        float extremumValue, float asymptoteSlip,
                                                        float asymptoteValue);

    void ApplyMotorTorque(float torque);  // N m before traction control, curve, clutch and inputs
    void ApplySteering();
    void ApplyBrakeTorque(float brake);  // N m before anti-lock braking
    void WheelAlign();
    void WheelCamber();
    void SkidMarks();
    void Frictions();
    void Audio();
    bool isSkidding() const;
    bool OverTorque() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    // The inputs of the last camber check that found the wheel's tilt already right: the check
    // depends on nothing else, so while they stay the same it need not run again.
    struct CamberChecked {
        bool valid = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float side = 0.0f, camber = 0.0f;
    } camberChecked_;

    bool controllerActive() const;
    bool groundHit(engine::WheelHit& hit);
    void findSkidmarks();
    void reshapeFrictionCurves();
    void createSkidSound();
    void createParticles();
    void applyDriveTorque();
    void applyBrakes();
    // Writes both working curves to the physics wheel.
    void writeCurves();
    // Friction, damping, particles and sound of ground-material entry `index`; forward and
    // sideways stiffness as given.
    void applySurface(size_t index, float forwardStiffness, float sidewaysStiffness);
    bool applyTerrainSurface(const engine::WheelHit& hit);
    engine::SceneObject& carObject() const;
};

}  // namespace game
