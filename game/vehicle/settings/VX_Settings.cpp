/*
 * Copies each setting from the asset's JSON into a fresh object that starts with the header's
 * defaults, and hands out one shared instance. Components reach it through Instance(), so a flag
 * changed in memory by one of them is seen by all that hold the same object. Two local macros tie
 * each JSON key to the member it fills.
 */
#include "game/vehicle/settings/VX_Settings.h"

#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"

namespace game {

VX_Settings* VX_Settings::Instance() { return engine::AssetInstance<VX_Settings>::get(kResourcePath); }

// Changes made in memory to the loaded object do not carry over to the next one. A CachedAsset
// that is already filled still points at the old object.
void VX_Settings::ResetInstanceForTests() { engine::AssetInstance<VX_Settings>::resetForTests(); }

std::shared_ptr<VX_Settings> VX_Settings::readAsset(engine::AssetReader& reader) {
    auto a = std::make_shared<VX_Settings>();
    // The JSON member is the field's own name; enumerations are written by enumerator name
    // (or number), listed in value order.
#define VX_FIELD(name) reader.field(#name, a->name)
// The names' positions stand for the values, so a new enumerator must take the same place here as
// in the enum. For controllerType, "Mobile" is second and gives 1.
#define VX_ENUM(name, ...) reader.enumField(#name, a->name, {__VA_ARGS__})
    // The macro turns the member's name into the JSON key, so renaming a member also changes the
    // asset format, and an added member is not loaded until it gets a line here.
    VX_FIELD(toolbarSelectedIndex);
    VX_FIELD(overrideFixedTimeStep);
    VX_FIELD(fixedTimeStep);
    VX_FIELD(maxAngularVelocity);
    VX_ENUM(behaviorType, "Brisklane", "Custom");
    VX_FIELD(useFixedWheelColliders);
    VX_ENUM(controllerType, "Keyboard", "Mobile", "Custom");
    VX_FIELD(verticalInput);
    VX_FIELD(horizontalInput);
    VX_FIELD(handbrakeKB);
    VX_FIELD(startEngineKB);
    VX_FIELD(lowBeamHeadlightsKB);
    VX_FIELD(highBeamHeadlightsKB);
    VX_FIELD(rightIndicatorKB);
    VX_FIELD(leftIndicatorKB);
    VX_FIELD(hazardIndicatorKB);
    VX_FIELD(shiftGearUp);
    VX_FIELD(shiftGearDown);
    VX_FIELD(NGear);
    VX_FIELD(boostKB);
    VX_FIELD(slowMotionKB);
    VX_FIELD(changeCameraKB);
    VX_FIELD(enterExitVehicleKB);
    // The asset gives only the starting value of this flag, as it does for the accelerometer and
    // steering wheel flags below.
    VX_FIELD(useAutomaticGear);
    VX_FIELD(runEngineAtAwake);
    VX_FIELD(keepEnginesAlive);
    VX_FIELD(autoReverse);
    VX_FIELD(autoReset);
    VX_FIELD(contactParticles);
    VX_ENUM(units, "KMH", "MPH");
    VX_ENUM(uiType, "UI", "AltKit", "None");
    VX_FIELD(useTelemetry);
    VX_FIELD(useAccelerometerForSteering);
    VX_FIELD(useSteeringWheelForSteering);
    VX_FIELD(UIButtonSensitivity);
    VX_FIELD(UIButtonGravity);
    VX_FIELD(gyroSensitivity);
    VX_FIELD(useLightsAsVertexLights);
    VX_FIELD(useLightProjectorForLightingEffect);
    VX_FIELD(setTagsAndLayers);
    VX_FIELD(VXLayer);
    VX_FIELD(VXTag);
    VX_FIELD(tagAllChildrenGameobjects);
    VX_FIELD(chassisJoint);
    VX_FIELD(exhaustGas);
    VX_FIELD(skidmarksManager);
    VX_FIELD(projector);
    VX_FIELD(projectorIgnoreLayer);
    VX_FIELD(headLights);
    VX_FIELD(brakeLights);
    VX_FIELD(reverseLights);
    VX_FIELD(indicatorLights);
    VX_FIELD(mirrors);
    VX_FIELD(VXMainCamera);
    VX_FIELD(hoodCamera);
    VX_FIELD(cinematicCamera);
    VX_FIELD(VXCanvas);
    VX_FIELD(dontUseAnyParticleEffects);
    VX_FIELD(dontUseChassisJoint);
    VX_FIELD(dontUseSkidmarks);
    VX_FIELD(gearShiftingClips);
    VX_FIELD(crashClips);
    VX_FIELD(reversingClip);
    VX_FIELD(windClip);
    VX_FIELD(brakeClip);
    VX_FIELD(indicatorClip);
    VX_FIELD(NOSClip);
    VX_FIELD(turboClip);
    VX_FIELD(blowoutClip);
    VX_FIELD(exhaustFlameClips);
    VX_FIELD(useSharedAudioSources);
    VX_FIELD(maxGearShiftingSoundVolume);
    VX_FIELD(maxCrashSoundVolume);
    VX_FIELD(maxWindSoundVolume);
    VX_FIELD(maxBrakeSoundVolume);
    // Editor state still counts in operator==, so two assets that differ only in a fold flag
    // compare unequal.
    VX_FIELD(foldGeneralSettings);
    VX_FIELD(foldControllerSettings);
    VX_FIELD(foldUISettings);
    VX_FIELD(foldWheelPhysics);
    VX_FIELD(foldSFX);
    VX_FIELD(foldOptimization);
    VX_FIELD(foldTagsAndLayers);
#undef VX_ENUM
#undef VX_FIELD
    return a;
}

}  // namespace game
