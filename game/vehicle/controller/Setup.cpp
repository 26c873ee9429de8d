// Set-up of the car's wheels at creation, the racing template's forced aid set-up, the
// stored controller choice and the showroom preview switch.
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/settings/Prefs.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {
namespace {

// An unset wheel handle is skipped, so a car may lack any of the wheels passed here.
void assignModel(const engine::Handle<VX_WheelCollider>& wheel, const engine::Handle<engine::SceneObject>& model) {
    if (wheel) wheel->wheelModel = model;
}

}  // namespace

// Gathers the wheel components, then pairs each named collider with its model. allWheelTransforms
// holds just the four corner models; extra rear models are reached through their colliders.
void VX_CarControllerV3::SetUpWheels() {
    std::vector<VX_WheelCollider*> found;
    object().getComponentsInChildren(found, true);
    allWheelColliders.assign(found.begin(), found.end());

    allWheelTransforms = {FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform,
                          RearRightWheelTransform};

    // The whole car's wheels are solved together: finer sub-steps keep them smooth.
    if (auto* physicsWheel = object().getComponentInChildren<engine::WheelCollider>(true))
        physicsWheel->configureVehicleSubsteps(10.0f, 5, 5);

    assignModel(FrontLeftWheelCollider, FrontLeftWheelTransform);
    assignModel(FrontRightWheelCollider, FrontRightWheelTransform);
    assignModel(RearLeftWheelCollider, RearLeftWheelTransform);
    assignModel(RearRightWheelCollider, RearRightWheelTransform);
    // Extras pair by index up to the shorter list: with three colliders and two models, the third
    // collider keeps whatever model it had.
    const size_t extras = std::min(ExtraRearWheelsCollider.size(), ExtraRearWheelsTransform.size());
    for (size_t i = 0; i < extras; ++i) assignModel(ExtraRearWheelsCollider[i], ExtraRearWheelsTransform[i]);
}

// Overrides the car's own aid flags but keeps tuning that already lies within the limits. A helper
// strength of 0.2 becomes 0.5, an anti-roll of 8000 stays, and a steerAngle of 55 becomes 40.
// Running it again changes nothing further.
void VX_CarControllerV3::ApplyBrisklaneAids() {
    ABS = false;
    TCS = false;
    ESP = false;
    steeringHelper = true;
    tractionHelper = true;
    tractionHelperStrength = engine::math::clamp(tractionHelperStrength, 0.5f, 1.0f);
    steerHelperAngularVelStrength = engine::math::clamp(steerHelperAngularVelStrength, 0.5f, 1.0f);
    antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, 5000.0f);
    antiRollRearHorizontal = std::max(antiRollRearHorizontal, 5000.0f);
    steerAngle = engine::math::clamp(steerAngle, 10.0f, 40.0f);
}

// Needs the real settings object because it writes to it, so it stops when there is none instead
// of using the read-only defaults. An unstored choice reads as 0, which turns accelerometer
// steering off.
void VX_CarControllerV3::GetControllerType() {
    VX_Settings* settings = VXSettings();
    if (!settings || settings->controllerType != VX_Settings::ControllerType::Mobile) return;
    settings->useAccelerometerForSteering = Prefs(engine()).getInt("ControllerType", 0) != 0;
}

// The preview needs both flags: Inputs applies permanentGas only while canControl is true. Making
// the body kinematic keeps full throttle from driving the car away. Passing false clears both
// flags and hands the body back to physics.
void VX_CarControllerV3::PreviewSmokeParticle(bool state) {
    canControl = state;
    permanentGas = state;
    if (rigid) rigid->setKinematic(state);
}

}  // namespace game
