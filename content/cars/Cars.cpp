#include "content/cars/Cars.h"

#include <memory>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace content {
namespace {

// A car body: the vehicle controller and the player's status on the root object.
engine::Template carTemplate(const char* name) {
    return {name, [](engine::SceneObject& root) {
                root.setLayer(kPlayerLayer);
                root.setTag("Player");
                root.addComponent<game::VX_CarControllerV3>();
                root.addComponent<game::BL_PlayerHandler>();
            }};
}

}  // namespace

void registerCars() {
    auto& templates = engine::TemplateRegistry::instance();
    for (const char* name :
         {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle", "Car_SUV", "Car_Supercar", "Car_Bomb"})
        templates.add(name, std::make_shared<engine::Template>(carTemplate(name)));
}

}  // namespace content
