#pragma once
// The touch panel: owns the on-screen pedals, steering buttons, steering wheel,
// handbrake, nitrous and headlight buttons, picks one of three steering schemes from the
// settings (left/right buttons, tilting the device, the steering wheel; the wheel wins
// when both flags are set) and writes the resulting driver inputs into every
// controllable car once per frame.
//
// It works only when the settings' controllerType is Mobile; otherwise it hides its
// buttons and switches itself off when it starts. In tilt mode the brake button takes
// the left button's place (the left thumb brakes); the other schemes put it back.
//
// Tilt reads the accelerometer relative to a neutral pose, taken when the panel starts,
// when the race grants control and whenever the race resumes from a pause, so the
// player may hold the phone at any angle.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

class VX_CarControllerV3;
class VX_UIController;
class VX_UISteeringWheelController;

class VX_MobileButtons : public engine::ComponentT<VX_MobileButtons> {
public:
    static constexpr float kMaxBoost = 2.5f;  // nitrous torque multiplier at a full button

    CachedAsset<VX_Settings> VXSettingsInstance;
    std::vector<engine::Handle<VX_CarControllerV3>> carControllers;
    engine::Handle<VX_UIController> gasButton;
    engine::Handle<VX_UIController> brakeButton;
    engine::Handle<VX_UIController> leftButton;
    engine::Handle<VX_UIController> rightButton;
    engine::Handle<VX_UISteeringWheelController> steeringWheel;
    engine::Handle<VX_UIController> handbrakeButton;
    engine::Handle<VX_UIController> NOSButton;
    engine::Handle<engine::SceneObject> gearButton;  // only hidden here, outside mobile mode
    engine::Handle<VX_UIController> headLightsButton;  // held: high beam (and horn)

    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float leftInput = 0.0f;
    float rightInput = 0.0f;
    float steeringWheelInput = 0.0f;
    float handbrakeInput = 0.0f;
    float NOSInput = 1.0f;  // 1.0 .. 2.5
    float gyroInput = 0.0f;
    glm::vec3 orgBrakeButtonPos{0.0f};  // canvas position of the brake button at start

    // The button's value, or 0 for a missing button.
    static float GetInput(const VX_UIController* button);
    // For a settings menu: 0 buttons, 1 tilt, 2 steering wheel; other values do nothing.
    // The flags live in the settings in memory only.
    void ChangeController(int index);
    // Rebuilds the list of cars one physics step from now.
    engine::Routine GetVehicles();
    // Takes the device's present pose as level for tilt steering.
    void CaptureNeutralPose();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void applyScheme(VX_Settings& settings);
    void readInputs(const VX_Settings& settings);
    void drive(VX_CarControllerV3& car) const;
    void restartGetVehicles();
    void putBrakeBack();
    void placeBrakeAtLeft();

    engine::Subscription<VX_CarControllerV3*> spawned_;
    engine::Subscription<> resumed_;
    glm::vec2 orgBrakeAnchored_{0.0f};  // restoring by anchors follows the screen's edges
    bool brakeRecorded_ = false;
    bool raceWasStarted_ = false;
};

}  // namespace game
