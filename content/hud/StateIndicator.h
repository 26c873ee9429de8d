#pragma once
// Shows an on/off state on a menu button: the button's colour and a caption follow a
// state read every frame (a stored switch, the current quality level), so the menu is
// right whoever changed the state.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace content::hud {

class StateIndicator : public engine::ComponentT<StateIndicator> {
public:
    std::function<bool()> state;
    engine::Handle<engine::ui::Image> image;
    engine::Color onColor;
    engine::Color offColor;
    engine::Handle<engine::ui::Text> caption;  // optional
    std::string onText = "ON";
    std::string offText = "OFF";

    void lateUpdate() override;
};

}  // namespace content::hud
