#pragma once
// Tints the dashboard's images with one colour chosen on three sliders (red, green,
// blue, each 0..1); every image keeps its own alpha. Without sliders the authored
// hudColor applies.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Image;
class Slider;
}  // namespace engine::ui

namespace game {

class VX_DashboardColors : public engine::ComponentT<VX_DashboardColors> {
public:
    std::vector<engine::Handle<engine::ui::Image>> huds;
    engine::Color hudColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Handle<engine::ui::Slider> hudColor_R;
    engine::Handle<engine::ui::Slider> hudColor_G;
    engine::Handle<engine::ui::Slider> hudColor_B;

    void awake() override;
    void update() override;

private:
    bool hasSliders() const { return hudColor_R && hudColor_G && hudColor_B; }
};

}  // namespace game
