#pragma once
// One dashboard button: engine start/stop, a driving aid, the lights, the indicators, a
// gear shift or the gear lever, a graphics quality level or slow motion, by its
// ButtonType. A click acts on every controllable car of the scene (quality and slow
// motion once) and recolours the aid and light buttons: white while the feature is on,
// dark grey while it is off.
//
// It listens to the Button on its own object; a Gear button is a lever instead, the
// scroll bar among its children with three positions (drive, neutral, reverse).
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Scrollbar;
}

namespace game {

class VX_CarControllerV3;

class VX_UIDashboardButton : public engine::ComponentT<VX_UIDashboardButton> {
public:
    enum class ButtonType : int {
        Start = 0, ABS = 1, ESP = 2, TCS = 3, Headlights = 4, LeftIndicator = 5, RightIndicator = 6,
        Gear = 7, Low = 8, Med = 9, High = 10, SH = 11, GearUp = 12, GearDown = 13, HazardLights = 14,
        SlowMo = 15,
    };

    static constexpr float kSlowMotion = 0.2f;
    static constexpr engine::Color kOnColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kOffColor{0.25f, 0.25f, 0.25f, 1.0f};

    ButtonType _buttonType = ButtonType::Start;
    engine::Handle<engine::ui::Scrollbar> gearSlider;  // Gear buttons only
    std::vector<engine::Handle<VX_CarControllerV3>> carControllers;
    int gearDirection = 0;  // the last lever position: 0 drive, 1 neutral, 2 reverse

    void OnClicked();
    void Check();
    // The gear lever moved to this scroll value (0..1).
    void ChangeGear(float scrollValue);

    void start() override;
    void onDisable() override;

private:
    void refreshCars();
    void act(VX_CarControllerV3& car, bool& stop);
    bool featureOn(const VX_CarControllerV3& car) const;
    bool showsFeature() const;
};

}  // namespace game
