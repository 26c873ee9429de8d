#pragma once
// Settings for a whole subtree: its alpha multiplies down the hierarchy (into every vertex
// colour below it), `interactable` false stops pointer events to its elements and shows
// its selectables as disabled, `blocksRaycasts` false makes its subtree invisible to
// pointers (they reach whatever lies behind). A disabled CanvasGroup component has no effect.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    // Clamped to 0..1; NaN is refused with a log line.
    void setAlpha(float alpha);

private:
    float alpha_ = 1.0f;
};

// The combined effect of enabled groups.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    GroupState operator*(const GroupState& below) const {
        return {alpha * below.alpha, interactable && below.interactable, blocksRaycasts && below.blocksRaycasts};
    }
};
// The groups on this object alone.
GroupState ownGroupState(const SceneObject& object);
// The groups from this object up to its canvas.
GroupState groupStateOf(const SceneObject& object);

}  // namespace engine::ui
