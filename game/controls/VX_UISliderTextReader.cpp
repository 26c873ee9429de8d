/*
 * Copies the slider's value into the text each frame; references assigned before awake are kept,
 * and update does nothing unless both exist.
 */
#include "game/controls/VX_UISliderTextReader.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/controls/FixedFormat.h"

namespace game {

void VX_UISliderTextReader::awake() {
    if (!slider) slider = getComponentInParent<engine::ui::Slider>(true);
    if (!text) text = getComponentInChildren<engine::ui::Text>(true);
}

void VX_UISliderTextReader::update() {
    if (slider && text) text->setText(FixedFormat(slider->value(), 1));
}

}  // namespace game
