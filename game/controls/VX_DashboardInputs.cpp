/*
 * Mirrors one car's state into plain fields and needle angles once per frame. The spawn event,
 * subscribed only while the component is enabled, hands the car to GetVehicle, and update then has
 * GetValues read from it. Angles are kept clockwise positive and change sign only in turnNeedle.
 */
#include "game/controls/VX_DashboardInputs.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/SettingsOrDefaults.h"
#include "game/controls/VX_UIDashboardButton.h"

namespace game {
namespace {

// Calls setActive only on a real change, since this runs every frame.
void showExactly(const engine::Handle<engine::SceneObject>& gauge, bool on) {
    if (engine::SceneObject* g = gauge.get(); g && g->activeSelf() != on) g->setActive(on);
}

void turn(const engine::Handle<engine::SceneObject>& needle, float degrees) {
    if (engine::SceneObject* n = needle.get()) turnNeedle(*n, degrees);
}

}  // namespace

void turnNeedle(engine::SceneObject& needle, float degrees) {
    if (auto* rt = needle.getComponent<engine::ui::RectTransform>()) {
        rt->setRotation(-degrees);  // canvas rotation is anticlockwise positive
        return;
    }
    const glm::vec3 e = needle.transform().eulerAngles();
    needle.transform().setEulerAngles({e.x, e.y, -degrees});
}

void VX_DashboardInputs::onEnable() {
    spawned_ = {VX_CarControllerV3::OnVXPlayerSpawned, [this](VX_CarControllerV3* car) { GetVehicle(car); }};
}

void VX_DashboardInputs::onDisable() { spawned_.reset(); }

void VX_DashboardInputs::GetVehicle(VX_CarControllerV3* car) {
    carController = car;
    std::vector<VX_UIDashboardButton*> buttons;
    scene().findObjectsOfType(buttons);
    for (VX_UIDashboardButton* b : buttons) b->Check();
}

void VX_DashboardInputs::update() {
    if (SettingsOrDefaults(VXSettingsInstance).uiType == VX_Settings::UIType::None) {
        object().setActive(false);
        setEnabled(false);
        return;
    }
    GetValues();
}

void VX_DashboardInputs::GetValues() {
    const VX_CarControllerV3* car = carController.get();
    // With no car, or one the player can't control, the fields and needles keep their last values.
    if (!car || !car->canControl) return;

    showExactly(NOSGauge, car->useNOS);
    showExactly(turboGauge, car->useTurbo);

    RPM = car->engineRPM;
    KMH = car->speed;
    direction = car->direction;
    Gear = static_cast<float>(car->currentGear);
    changingGear = car->changingGear;
    NGear = car->NGear;
    ABS = car->ABSAct;
    ESP = car->ESPAct;
    Park = car->handbrakeInput > 0.1f;
    Headlights = car->lowBeamHeadLightsOn || car->highBeamHeadLightsOn;
    indicators = car->indicatorsOn;

    const bool mph = SettingsOrDefaults(VXSettingsInstance).units == VX_Settings::Units::MPH;
    RPMNeedleRotation = car->engineRPM / kRpmPerDegree;
    // At 100 km/h the needle turns 100 degrees, or 62 with MPH units; the KMH field stays in km/h
    // either way.
    KMHNeedleRotation = mph ? car->speed * kMphPerKmh : car->speed;
    // A boost of 15 gives 15 / 30 * 270 = 135 degrees. Nothing is clamped, so a boost above 30
    // turns the needle past 270.
    BoostNeedleRotation = car->turboBoost / kFullTurbo * kGaugeSweep;
    NoSNeedleRotation = car->NoS / kFullNos * kGaugeSweep;
    turn(RPMNeedle, RPMNeedleRotation);
    turn(KMHNeedle, KMHNeedleRotation);
    turn(BoostNeedle, BoostNeedleRotation);
    turn(NoSNeedle, NoSNeedleRotation);
}

}  // namespace game
