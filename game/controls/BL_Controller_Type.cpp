/*
 * Keeps the saved steering choice and the car in step. A click saves this button's own value and
 * then has the car read the choice again; start does the same after saving 0 when no choice exists
 * yet.
 */
#include "game/controls/BL_Controller_Type.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/race/settings/Prefs.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {

void BL_Controller_Type::start() {
    sprite = getComponent<engine::ui::Button>();
    engine::SettingsStore& prefs = Prefs(engine());
    if (!prefs.hasKey(kStoredKey)) prefs.setInt(kStoredKey, 0);
    Check();
    if (engine::ui::Button* button = sprite.get()) {
        // The button's event dies with the button; the handle guards against this
        // component going first.
        engine::Handle<BL_Controller_Type> self(this);
        button->onClick.subscribe([self] {
            if (self) self->OnClick();
        });
    }
}

void BL_Controller_Type::Check() {
    if (VX_CarControllerV3* car = scene().findObjectOfType<VX_CarControllerV3>()) car->GetControllerType();
}

void BL_Controller_Type::OnClick() {
    // Saved before the loop below, because Check hands the car no value and only tells it to read
    // its controller type.
    Prefs(engine()).setInt(kStoredKey, static_cast<int>(_controllerType));
    std::vector<BL_Controller_Type*> all;
    scene().findObjectsOfType(all);
    for (BL_Controller_Type* b : all) b->Check();
}

}  // namespace game
