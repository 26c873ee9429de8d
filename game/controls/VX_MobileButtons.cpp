/*
 * Turns the on-screen controls into one set of driving inputs and writes it to each controllable
 * car every frame. In update, applyScheme shows the controls of the chosen steering scheme,
 * readInputs gathers their values into fields, and drive copies those to the cars. The car list is
 * refilled by a routine after enabling and after each player spawn. Tilt is measured from a
 * neutral pose, taken again at start, on resume and when the race starts. The brake button moves
 * in tilt mode, so start records its own place first.
 */
#include "game/controls/VX_MobileButtons.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/SettingsOrDefaults.h"
#include "game/controls/UiPlacement.h"
#include "game/controls/VX_UIController.h"
#include "game/controls/VX_UISteeringWheelController.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

template <class T>
engine::SceneObject* objectOf(const engine::Handle<T>& h) {
    return h ? &h->object() : nullptr;
}

void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

bool shown(const engine::SceneObject* o) { return o && o->activeSelf(); }

}  // namespace

// An unset button reads as 0, so a panel may lack some of its buttons.
float VX_MobileButtons::GetInput(const VX_UIController* button) { return button ? button->input : 0.0f; }

void VX_MobileButtons::awake() {
    // The options menu's steering buttons reach the panel by message, with the scheme's index.
    onMessage("ChangeController", [this](const engine::MessageArg& arg) {
        // The pointer form of any_cast gives null for a message that holds no int, so such a
        // message is ignored instead of throwing.
        if (const int* index = std::any_cast<int>(&arg)) ChangeController(*index);
    });
}

void VX_MobileButtons::start() {
    if (SettingsOrDefaults(VXSettingsInstance).controllerType != VX_Settings::ControllerType::Mobile) {
        for (engine::SceneObject* o : {objectOf(gasButton), objectOf(leftButton), objectOf(rightButton),
                                       objectOf(brakeButton), objectOf(steeringWheel), objectOf(handbrakeButton),
                                       objectOf(NOSButton), gearButton.get(), objectOf(headLightsButton)})
            show(o, false);
        setEnabled(false);
        return;
    }
    if (engine::SceneObject* brake = objectOf(brakeButton)) {
        // Two records of the brake's place: the canvas point, and the anchored position when it
        // has a rectangle. putBrakeBack prefers the second.
        orgBrakeButtonPos = glm::vec3(canvasPositionOf(*brake), 0.0f);
        if (const auto* rt = brake->getComponent<engine::ui::RectTransform>()) {
            orgBrakeAnchored_ = rt->anchoredPosition();
            brakeRecorded_ = true;
        }
    }
    CaptureNeutralPose();
}

void VX_MobileButtons::onEnable() {
    spawned_ = {VX_CarControllerV3::OnVXPlayerSpawned, [this](VX_CarControllerV3*) { restartGetVehicles(); }};
    // The phone may be held differently after a pause, so level is measured again.
    resumed_ = {BL_GamePlayHandler::OnResumed, [this] { CaptureNeutralPose(); }};
    restartGetVehicles();
}

void VX_MobileButtons::onDisable() {
    spawned_.reset();
    resumed_.reset();
}

void VX_MobileButtons::restartGetVehicles() {
    // A search still waiting is replaced, so several spawns before the next physics step lead to
    // one search.
    stopRoutine("GetVehicles");
    startRoutine(GetVehicles(), "GetVehicles");
}

engine::Routine VX_MobileButtons::GetVehicles() {
    // Until this step comes, carControllers keeps its former list; update checks each handle, so a
    // car that has gone is skipped.
    co_await engine::nextPhysicsStep();
    std::vector<VX_CarControllerV3*> found;
    scene().findObjectsOfType(found);
    carControllers.assign(found.begin(), found.end());

    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    const engine::SceneObject* player = race ? race->player.get() : nullptr;
    const VX_CarControllerV3* car = player ? player->getComponent<VX_CarControllerV3>() : nullptr;
    // Only hides the nitrous button, and only when the player's car is known to lack nitrous;
    // without a race, player or car it stays as it is.
    if (car && !car->useNOS && shown(objectOf(NOSButton))) show(objectOf(NOSButton), false);
}

void VX_MobileButtons::CaptureNeutralPose() {
    if (auto* input = engine().findService<engine::Input>()) input->captureNeutralPose();
}

// Index 0 clears both flags and so selects the steering buttons, 1 is tilt and 2 the wheel; others
// are ignored. Only the settings change here, and applyScheme swaps the controls at the next
// update.
void VX_MobileButtons::ChangeController(int index) {
    VX_Settings* s = VXSettingsInstance.get();
    if (!s || index < 0 || index > 2) return;
    s->useAccelerometerForSteering = index == 1;
    s->useSteeringWheelForSteering = index == 2;
}

void VX_MobileButtons::update() {
    VX_Settings* settings = VXSettingsInstance.get();
    if (!settings) return;

    // Control has just been granted: the pose the player holds the phone in now is level.
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    // A missing race counts as not started. Comparing with the last frame makes the capture happen
    // once per start, not on every frame of the race.
    const bool raceStarted = race && race->gameStarted;
    if (raceStarted && !raceWasStarted_) CaptureNeutralPose();
    raceWasStarted_ = raceStarted;

    // The scheme goes first: wheel mode clears the tilt flag there, so readInputs already gives a
    // gyroInput of 0 in the same frame.
    applyScheme(*settings);
    readInputs(*settings);
    for (const auto& handle : carControllers)
        if (VX_CarControllerV3* car = handle.get(); car && car->canControl) drive(*car);
}

void VX_MobileButtons::applyScheme(VX_Settings& s) {
    engine::SceneObject* wheel = objectOf(steeringWheel);
    engine::SceneObject* left = objectOf(leftButton);
    engine::SceneObject* right = objectOf(rightButton);
    if (s.useSteeringWheelForSteering) {
        s.useAccelerometerForSteering = false;
        // A hidden wheel means another scheme was on until now, so the brake is put back once, at
        // the switch.
        if (wheel && !wheel->activeSelf()) {
            show(wheel, true);
            putBrakeBack();
        }
        show(left, false);
        show(right, false);
    } else if (s.useAccelerometerForSteering) {
        // Repeated on every frame of tilt mode; once the brake is in place the shift is zero. The
        // left button's position is still read while it is hidden.
        placeBrakeAtLeft();
        show(wheel, false);
        show(left, false);
        show(right, false);
    } else {
        show(wheel, false);
        // The hidden left button marks the switch from another scheme, as the wheel does above.
        if (left && !left->activeSelf()) {
            putBrakeBack();
            show(left, true);
        }
        show(right, true);
    }
}

void VX_MobileButtons::putBrakeBack() {
    engine::SceneObject* brake = objectOf(brakeButton);
    if (!brake) return;
    // An anchored position is relative to the anchors, so it still fits after the canvas changes
    // size. The recorded canvas point serves a brake without a recorded rectangle.
    if (auto* rt = brake->getComponent<engine::ui::RectTransform>(); rt && brakeRecorded_)
        rt->setAnchoredPosition(orgBrakeAnchored_);
    else
        moveToCanvasPosition(*brake, {orgBrakeButtonPos.x, orgBrakeButtonPos.y});
}

void VX_MobileButtons::placeBrakeAtLeft() {
    engine::SceneObject* brake = objectOf(brakeButton);
    engine::SceneObject* left = objectOf(leftButton);
    if (brake && left) moveToCanvasPosition(*brake, canvasPositionOf(*left));
}

void VX_MobileButtons::readInputs(const VX_Settings& s) {
    gasInput = GetInput(gasButton.get());
    brakeInput = GetInput(brakeButton.get());
    leftInput = GetInput(leftButton.get());
    rightInput = GetInput(rightButton.get());
    if (steeringWheel) steeringWheelInput = steeringWheel->input;

    const engine::Input* input = engine().findService<engine::Input>();
    // Zero outside tilt mode, so that drive can add up the steering sources without asking which
    // scheme is on.
    gyroInput = s.useAccelerometerForSteering && input ? input->acceleration().x * s.gyroSensitivity : 0.0f;

    handbrakeInput = GetInput(handbrakeButton.get());
    // An idle button gives 1, meaning no extra boost, and a full press gives kMaxBoost. drive
    // subtracts this resting 1 again.
    NOSInput = std::clamp(GetInput(NOSButton.get()) * kMaxBoost, 1.0f, kMaxBoost);
}

// Gas 0.3 with idle nitrous gives 0.3 + 1 - 1 = 0.3; with NOSInput at 2 the sum is 1.3, clamped to
// 1.
void VX_MobileButtons::drive(VX_CarControllerV3& car) const {
    // Nitrous opens the throttle fully as well.
    car.gasInput = std::clamp(gasInput + NOSInput - 1.0f, 0.0f, 1.0f);
    car.brakeInput = brakeInput;
    // Left and right pressed equally cancel out.
    car.steerInput = gyroInput + steeringWheelInput + (rightInput - leftInput);
    car.handbrakeInput = handbrakeInput;
    car.boostInput = NOSInput;
    // Without a headlight button the beams stay with whatever else switches them.
    if (headLightsButton) car.highBeamHeadLightsOn = headLightsButton->pressing;
}

}  // namespace game
