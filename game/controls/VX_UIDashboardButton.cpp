/*
 * Turns a click or a lever movement into changes on the scene's cars. On start the component
 * subscribes either to its lever or to its button, depending on its type. A click goes to the
 * quality level, the time scale or each car in turn, and ends by recolouring the button; the lever
 * has its own path and no colour. The car list is rebuilt by a scene search before each use, so
 * cars spawned after start are found too, and cars the player does not control are skipped.
 */
#include "game/controls/VX_UIDashboardButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

using Type = VX_UIDashboardButton::ButtonType;
using Indicators = VX_CarControllerV3::IndicatorsOn;

// Asking for the state already shown switches the indicators off; asking for another replaces it,
// so Right pressed during Left gives Right in one click.
Indicators toggled(Indicators now, Indicators to) { return now == to ? Indicators::Off : to; }

}  // namespace

void VX_UIDashboardButton::start() {
    // The callbacks hold a handle and test it, because the widget's event may fire after this
    // component is gone.
    engine::Handle<VX_UIDashboardButton> self(this);
    if (_buttonType == Type::Gear) {
        gearSlider = getComponentInChildren<engine::ui::Scrollbar>(true);
        if (engine::ui::Scrollbar* lever = gearSlider.get())
            lever->onValueChanged.subscribe([self](float v) {
                if (self) self->ChangeGear(v);
            });
        return;
    }
    if (auto* button = getComponent<engine::ui::Button>())
        button->onClick.subscribe([self] {
            if (self) self->OnClicked();
        });
}

// Disabling the lever takes the controllable cars out of the semi-automatic mode that ChangeGear
// put them in.
void VX_UIDashboardButton::onDisable() {
    if (_buttonType != Type::Gear) return;
    refreshCars();
    for (const auto& h : carControllers)
        if (VX_CarControllerV3* car = h.get(); car && car->canControl) car->semiAutomaticGear = false;
}

void VX_UIDashboardButton::refreshCars() {
    std::vector<VX_CarControllerV3*> found;
    scene().findObjectsOfType(found);
    carControllers.assign(found.begin(), found.end());
}

void VX_UIDashboardButton::OnClicked() {
    refreshCars();
    switch (_buttonType) {
        case Type::Low:
        case Type::Med:
        case Type::High: {
            const int level = _buttonType == Type::Low ? 1 : (_buttonType == Type::Med ? 3 : 5);
            engine().service<engine::Quality>().setLevel(level);
            break;
        }
        case Type::SlowMo: {
            engine::Time& t = engine().time();
            // Any scale other than exactly kSlowMotion counts as "not slow", so the click then
            // sets 0.2, and the next one restores 1.
            t.setTimeScale(t.timeScale() == kSlowMotion ? 1.0f : kSlowMotion);
            break;
        }
        default: {
            bool stop = false;
            for (const auto& h : carControllers) {
                if (VX_CarControllerV3* car = h.get(); car && car->canControl) act(*car, stop);
                if (stop) break;
            }
        }
    }
    Check();
}

void VX_UIDashboardButton::act(VX_CarControllerV3& car, bool& stop) {
    switch (_buttonType) {
        case Type::Start: car.KillOrStartEngine(); break;
        case Type::ABS: car.ABS = !car.ABS; break;
        case Type::ESP: car.ESP = !car.ESP; break;
        case Type::TCS: car.TCS = !car.TCS; break;
        case Type::SH: car.steeringHelper = !car.steeringHelper; break;
        case Type::Headlights:
            // Successive clicks go from off to low beam, to low and high together, and back to
            // off. High beam alone falls into the last branch and is switched off.
            if (!car.lowBeamHeadLightsOn && !car.highBeamHeadLightsOn) {
                car.lowBeamHeadLightsOn = true;
            } else if (car.lowBeamHeadLightsOn && !car.highBeamHeadLightsOn) {
                car.highBeamHeadLightsOn = true;
                stop = true;  // the cycle's step for the first car only
            } else {
                car.lowBeamHeadLightsOn = false;
                car.highBeamHeadLightsOn = false;
            }
            break;
        case Type::LeftIndicator: car.indicatorsOn = toggled(car.indicatorsOn, Indicators::Left); break;
        case Type::RightIndicator: car.indicatorsOn = toggled(car.indicatorsOn, Indicators::Right); break;
        case Type::HazardLights: car.indicatorsOn = toggled(car.indicatorsOn, Indicators::All); break;
        case Type::GearUp:
            // Gears count from 0, so with totalGears of 6 the last upshift is from 4 to 5. A car
            // whose direction is -1 is sent to gear 0 instead of the next number.
            if (car.currentGear < car.totalGears - 1 && !car.changingGear)
                car.ChangingGear(car.direction == -1 ? 0 : car.currentGear + 1);
            break;
        case Type::GearDown:
            // From gear 0 this requests -1, the same value the lever sends for reverse.
            if (car.currentGear >= 0) car.ChangingGear(car.currentGear - 1);
            break;
        default: break;
    }
}

// Must list the same types as featureOn: a type missing here is never recoloured, and one missing
// there always shows as off.
bool VX_UIDashboardButton::showsFeature() const {
    switch (_buttonType) {
        case Type::ABS:
        case Type::ESP:
        case Type::TCS:
        case Type::Headlights:
        case Type::SH: return true;
        default: return false;
    }
}

bool VX_UIDashboardButton::featureOn(const VX_CarControllerV3& car) const {
    switch (_buttonType) {
        case Type::ABS: return car.ABS;
        case Type::ESP: return car.ESP;
        case Type::TCS: return car.TCS;
        case Type::SH: return car.steeringHelper;
        case Type::Headlights: return car.lowBeamHeadLightsOn || car.highBeamHeadLightsOn;
        default: return false;
    }
}

void VX_UIDashboardButton::Check() {
    engine::ui::Image* image = getComponent<engine::ui::Image>();
    if (!image || !showsFeature()) return;
    refreshCars();
    // All cars write to the same image, so with several controllable cars the last one in the list
    // decides the colour.
    for (const auto& h : carControllers)
        if (const VX_CarControllerV3* car = h.get(); car && car->canControl)
            image->color = featureOn(*car) ? kOnColor : kOffColor;
}

void VX_UIDashboardButton::ChangeGear(float scrollValue) {
    // A NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(scrollValue)) return;
    // Rounding up makes only exactly 0 drive: 0.3 becomes 0.6 and then 1 (neutral), 0.5 is still
    // 1, and 0.6 becomes 1.2 and then 2 (reverse).
    const int position = static_cast<int>(std::ceil(std::clamp(scrollValue, 0.0f, 1.0f) * 2.0f));
    // A scroll bar can report many values within one position; only a change of position reaches
    // the cars, so a gear change is not requested again and again.
    if (position == gearDirection) return;
    gearDirection = position;
    refreshCars();
    for (const auto& h : carControllers) {
        VX_CarControllerV3* car = h.get();
        if (!car || !car->canControl) continue;
        car->semiAutomaticGear = true;
        if (position == 1) {
            car->NGear = true;
        } else if (position == 0 || position == 2) {
            car->ChangingGear(position == 0 ? 0 : -1);
            car->NGear = false;
        }
    }
}

}  // namespace game
