/*
 * Applies the polled state to the button; without a `state` callback nothing changes, and a
 * missing image or caption is skipped.
 */
#include "content/hud/StateIndicator.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::hud {

void StateIndicator::lateUpdate() {
    if (!state) return;
    const bool on = state();
    if (auto* i = image.get()) i->color = on ? onColor : offColor;
    if (auto* c = caption.get()) c->setText(on ? onText : offText);
}

}  // namespace content::hud
