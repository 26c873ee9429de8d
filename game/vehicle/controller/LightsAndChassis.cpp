// Set-up of the car's lamps and body lean at creation: the lamps are listed by type in
// hierarchy order, and the body part that leans gets its lean component.
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/effects/VX_Chassis.h"
#include "game/vehicle/lights/VX_Light.h"

namespace game {

void VX_CarControllerV3::SortLights() {
    std::vector<VX_Light*> lamps;
    object().getComponentsInChildren(lamps, true);
    headLights.clear();
    brakeLights.clear();
    reverseLights.clear();
    indicatorLights.clear();
    for (VX_Light* lamp : lamps) {
        switch (lamp->lightType) {
            case VX_Light::LightType::HeadLight: headLights.emplace_back(lamp); break;
            case VX_Light::LightType::BrakeLight: brakeLights.emplace_back(lamp); break;
            case VX_Light::LightType::ReverseLight: reverseLights.emplace_back(lamp); break;
            case VX_Light::LightType::Indicator: indicatorLights.emplace_back(lamp); break;
        }
    }
}

void VX_CarControllerV3::AddChassisLean() {
    if (chassis && !chassis->getComponent<VX_Chassis>()) chassis->addComponent<VX_Chassis>();
}

}  // namespace game
