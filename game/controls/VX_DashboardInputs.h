#pragma once
// The dashboard's view of the player car: copies its state into display fields every
// frame and turns the needle gauges. The rev counter turns 1 degree per 50 rpm (7,000
// rpm is 140 degrees), the speedometer 1 degree per km/h (per mph with MPH units), the
// turbo gauge 270 degrees over 30 of boost and the nitrous gauge 270 degrees over a full
// charge; needles turn clockwise. The turbo and nitrous gauges show only on cars that
// have the feature.
//
// It follows the last car announced by the controller's spawn event, and hides itself
// when the settings ask for no dashboard (uiType None).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

class VX_DashboardInputs : public engine::ComponentT<VX_DashboardInputs> {
public:
    static constexpr float kRpmPerDegree = 50.0f;
    static constexpr float kMphPerKmh = 0.62f;
    static constexpr float kGaugeSweep = 270.0f;  // degrees of the turbo and nitrous gauges
    static constexpr float kFullTurbo = 30.0f;
    static constexpr float kFullNos = 100.0f;

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<VX_CarControllerV3> carController;
    engine::Handle<engine::SceneObject> RPMNeedle;
    engine::Handle<engine::SceneObject> KMHNeedle;
    engine::Handle<engine::SceneObject> turboGauge;
    engine::Handle<engine::SceneObject> NOSGauge;
    engine::Handle<engine::SceneObject> BoostNeedle;
    engine::Handle<engine::SceneObject> NoSNeedle;
    float RPMNeedleRotation = 0.0f;  // degrees
    float KMHNeedleRotation = 0.0f;
    float BoostNeedleRotation = 0.0f;
    float NoSNeedleRotation = 0.0f;
    float RPM = 0.0f;
    float KMH = 0.0f;
    int direction = 1;
    float Gear = 0.0f;
    bool changingGear = false;
    bool NGear = false;
    bool ABS = false;
    bool ESP = false;
    bool Park = false;
    bool Headlights = false;
    VX_CarControllerV3::IndicatorsOn indicators = VX_CarControllerV3::IndicatorsOn::Off;

    // Follows this car and refreshes every dashboard button's colour.
    void GetVehicle(VX_CarControllerV3* car);
    // The per-frame copy of the car's state and the needles.
    void GetValues();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    engine::Subscription<VX_CarControllerV3*> spawned_;
};

// Turns a needle to `degrees` clockwise: a rectangle in canvas space, any other object
// about its world z axis (keeping its x and y angles).
void turnNeedle(engine::SceneObject& needle, float degrees);

}  // namespace game
