/*
 * Gives the images one shared colour each frame, taken from the sliders once awake has set them to
 * the authored hudColor.
 */
#include "game/controls/VX_DashboardColors.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace game {

void VX_DashboardColors::awake() {
    if (huds.empty()) {
        setEnabled(false);
        return;
    }
    // All three sliders or none: with one missing, hudColor itself stays the source.
    if (!hasSliders()) return;
    hudColor_R->setValue(hudColor.r);
    hudColor_G->setValue(hudColor.g);
    hudColor_B->setValue(hudColor.b);
}

void VX_DashboardColors::update() {
    if (hasSliders()) hudColor = {hudColor_R->value(), hudColor_G->value(), hudColor_B->value(), 1.0f};
    for (const auto& h : huds)
        if (engine::ui::Image* image = h.get()) image->color = {hudColor.r, hudColor.g, hudColor.b, image->color.a};
}

}  // namespace game
