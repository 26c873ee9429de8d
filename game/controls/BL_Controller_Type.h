#pragma once
// A menu button that chooses between on-screen steering buttons and tilt steering. A
// click stores the choice under "ControllerType" (0 buttons, 1 tilt) and has every
// such button in the scene apply it at once: the car's controller reads it into the
// settings' tilt flag (in mobile mode only).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Button;
}

namespace game {

class BL_Controller_Type : public engine::ComponentT<BL_Controller_Type> {
public:
    enum class controllerType { keypad = 0, accelerometer = 1 };

    static constexpr const char* kStoredKey = "ControllerType";

    controllerType _controllerType = controllerType::keypad;
    engine::Handle<engine::ui::Button> sprite;  // the button on this object, found at start
    engine::Color defCol{1.0f, 1.0f, 1.0f, 1.0f};  // authored; not used

    void Check();
    void OnClick();

    void start() override;
};

}  // namespace game
