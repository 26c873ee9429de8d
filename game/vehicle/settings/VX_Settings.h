#pragma once
// Global tuning of the vehicle model: physics step, key bindings, control scheme, touch-control
// rates, lighting and effect switches, shared effect templates and shared sound clips. One
// authored instance, "VXAssets/VX_Settings". Three flags (useAutomaticGear,
// useAccelerometerForSteering, useSteeringWheelForSteering) are changed in memory at run time
// and never written back; everything else is read-only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Layers.h"

namespace engine {
class AssetReader;
}

namespace game {

class VX_Settings {
public:
    enum class BehaviorType : int32_t { Brisklane = 0, Custom = 1 };
    enum class ControllerType : int32_t { Keyboard = 0, Mobile = 1, Custom = 2 };
    enum class Units : int32_t { KMH = 0, MPH = 1 };
    enum class UIType : int32_t { UI = 0, AltKit = 1, None = 2 };

    int toolbarSelectedIndex = 0;  // editor page; no run-time meaning
    bool overrideFixedTimeStep = true;
    float fixedTimeStep = 0.02f;      // seconds
    float maxAngularVelocity = 6.0f;  // radians per second
    BehaviorType behaviorType = BehaviorType::Brisklane;
    bool useFixedWheelColliders = true;  // not read at run time
    ControllerType controllerType = ControllerType::Keyboard;
    std::string verticalInput = "Vertical";
    std::string horizontalInput = "Horizontal";
    engine::KeyCode handbrakeKB = engine::KeyCode::Space;
    engine::KeyCode startEngineKB = engine::KeyCode::I;
    engine::KeyCode lowBeamHeadlightsKB = engine::KeyCode::L;
    engine::KeyCode highBeamHeadlightsKB = engine::KeyCode::K;
    engine::KeyCode rightIndicatorKB = engine::KeyCode::E;
    engine::KeyCode leftIndicatorKB = engine::KeyCode::Q;
    engine::KeyCode hazardIndicatorKB = engine::KeyCode::Z;
    engine::KeyCode shiftGearUp = engine::KeyCode::LeftShift;
    engine::KeyCode shiftGearDown = engine::KeyCode::LeftControl;
    engine::KeyCode NGear = engine::KeyCode::N;
    engine::KeyCode boostKB = engine::KeyCode::F;
    engine::KeyCode slowMotionKB = engine::KeyCode::G;  // not read at run time
    engine::KeyCode changeCameraKB = engine::KeyCode::C;
    engine::KeyCode enterExitVehicleKB = engine::KeyCode::E;  // not read at run time
    bool useAutomaticGear = true;                             // changed at run time by the customization interface
    bool runEngineAtAwake = true;
    bool keepEnginesAlive = true;  // not read at run time
    bool autoReverse = true;
    bool autoReset = true;
    engine::TemplateRef contactParticles;
    Units units = Units::KMH;
    UIType uiType = UIType::UI;
    bool useTelemetry = false;
    bool useAccelerometerForSteering = false;  // set at run time from the stored controller choice
    bool useSteeringWheelForSteering = false;  // set at run time by the touch controls
    float UIButtonSensitivity = 3.0f;
    float UIButtonGravity = 5.0f;
    float gyroSensitivity = 2.0f;
    bool useLightsAsVertexLights = true;
    bool useLightProjectorForLightingEffect = false;
    bool setTagsAndLayers = false;           // not read at run time
    std::string VXLayer;                     // not read at run time
    std::string VXTag;                       // not read at run time
    bool tagAllChildrenGameobjects = false;  // not read at run time
    engine::TemplateRef chassisJoint;
    engine::TemplateRef exhaustGas;  // not read at run time
    engine::TemplateRef skidmarksManager;
    engine::TemplateRef projector;
    engine::LayerMask projectorIgnoreLayer;
    engine::TemplateRef headLights;  // this and the next four: not read at run time
    engine::TemplateRef brakeLights;
    engine::TemplateRef reverseLights;
    engine::TemplateRef indicatorLights;
    engine::TemplateRef mirrors;
    engine::TemplateRef VXMainCamera;  // this and the next three: not read at run time
    engine::TemplateRef hoodCamera;
    engine::TemplateRef cinematicCamera;
    engine::TemplateRef VXCanvas;
    bool dontUseAnyParticleEffects = false;
    bool dontUseChassisJoint = false;
    bool dontUseSkidmarks = false;
    std::vector<engine::ClipRef> gearShiftingClips;
    std::vector<engine::ClipRef> crashClips;
    engine::ClipRef reversingClip;
    engine::ClipRef windClip;
    engine::ClipRef brakeClip;
    engine::ClipRef indicatorClip;
    engine::ClipRef NOSClip;
    engine::ClipRef turboClip;
    std::vector<engine::ClipRef> blowoutClip;
    std::vector<engine::ClipRef> exhaustFlameClips;
    bool useSharedAudioSources = true;
    float maxGearShiftingSoundVolume = 0.25f;
    float maxCrashSoundVolume = 1.0f;
    float maxWindSoundVolume = 0.1f;
    float maxBrakeSoundVolume = 0.1f;
    bool foldGeneralSettings = false;  // this and the next six: editor page state
    bool foldControllerSettings = false;
    bool foldUISettings = false;
    bool foldWheelPhysics = false;
    bool foldSFX = false;
    bool foldOptimization = false;
    bool foldTagsAndLayers = false;

    friend bool operator==(const VX_Settings&, const VX_Settings&) = default;

    static constexpr std::string_view kAssetType = "VX_Settings";
    static constexpr std::string_view kResourcePath = "VXAssets/VX_Settings";

    // The shared instance, loaded on first access; null while the asset is missing or of
    // another type (each access then tries again).
    static VX_Settings* Instance();
    // Tests only: the next Instance() loads afresh (earlier pointers stay valid).
    static void ResetInstanceForTests();
    static std::shared_ptr<VX_Settings> readAsset(engine::AssetReader& reader);
};

}  // namespace game
