/*
 * Clamps a group's alpha and folds groups into one GroupState. ownGroupState combines the enabled
 * groups on one object, and groupStateOf combines those results while walking up the parents.
 * Alphas multiply and flags are ANDed, so a single false wins.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasGroup::setAlpha(float alpha) {
    if (std::isnan(alpha)) {
        log::warning("Refused a NaN alpha for the canvas group of '" + name() + "'");
        return;
    }
    alpha_ = math::clamp01(alpha);
}

GroupState ownGroupState(const SceneObject& object) {
    GroupState state;
    // Most objects have no group; the single lookup is remembered by the object.
    if (!object.getComponent<CanvasGroup>()) return state;
    std::vector<CanvasGroup*> groups;
    object.getComponents(groups);
    for (const CanvasGroup* g : groups)
        if (g->enabled()) state = state * GroupState{g->alpha(), g->interactable, g->blocksRaycasts};
    return state;
}

GroupState groupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        state = state * ownGroupState(*o);
        // Checked after the multiplication, so groups on the canvas object itself still count.
        if (o->getComponent<Canvas>()) break;
    }
    return state;
}

}  // namespace engine::ui
