#pragma once
// Shows a slider's value as text with one decimal, every frame. Unless set, the slider
// is the nearest one above this object and the text the first one below it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class VX_UISliderTextReader : public engine::ComponentT<VX_UISliderTextReader> {
public:
    engine::Handle<engine::ui::Slider> slider;
    engine::Handle<engine::ui::Text> text;

    void awake() override;
    void update() override;
};

}  // namespace game
