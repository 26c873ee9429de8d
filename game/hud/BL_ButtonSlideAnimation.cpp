/*
 * Moves a label in per-frame steps from its start offset to its laid-out position. Three flags
 * carry the state: actNow starts the run, arrived_ ends the movement, and endedAnimation releases
 * the label chained after this one. BL_CountAnimation can set endedAnimation from outside, so
 * update tests it before it moves anything.
 */
#include "game/hud/BL_ButtonSlideAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/BL_CountAnimation.h"
#include "game/hud/HudSounds.h"
#include "game/race/settings/BL_BrisklaneProperties.h"

namespace game {

void BL_ButtonSlideAnimation::awake() {
    onMessage("Animate", [this](const engine::MessageArg&) { Animate(); });
    getRect = getComponent<engine::ui::RectTransform>();
    // Recorded before SetOffset moves the label, because both the start offset and the slide's
    // target are derived from it.
    if (auto* rect = getRect.get()) originalPosition = rect->anchoredPosition();
    SetOffset();
}

void BL_ButtonSlideAnimation::onEnable() {
    if (!actWhenEnabled) return;
    SetOffset();
    // Cleared so that a label enabled again slides again; SetOffset has already cleared arrived_.
    endedAnimation = false;
    Animate();
}

void BL_ButtonSlideAnimation::SetOffset() {
    engine::ui::RectTransform* rect = getRect.get();
    if (!rect) return;
    switch (slideFrom) {
        case SlideFrom::Left: rect->setAnchoredPosition({-kSideStart, originalPosition.y}); break;
        case SlideFrom::Right: rect->setAnchoredPosition({kSideStart, originalPosition.y}); break;
        case SlideFrom::Top: rect->setAnchoredPosition({originalPosition.x, kEdgeStart}); break;
        case SlideFrom::Buttom: rect->setAnchoredPosition({originalPosition.x, -kEdgeStart}); break;
    }
    arrived_ = false;
}

void BL_ButtonSlideAnimation::Animate() {
    if (const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance())
        slidingAudioSource = hud::sharedSource(object(), props->labelSlideAudioClip, false, false);
    actNow = true;
}

void BL_ButtonSlideAnimation::update() {
    if (!actNow) return;
    if (endedAnimation) {
        // Finished (by its own arrival or by its figure's count): nothing more to do.
        if (!actWhenEnabled) setEnabled(false);
        return;
    }
    if (const BL_ButtonSlideAnimation* before = playWhenThisEnds.get(); before && !before->endedAnimation) return;
    engine::ui::RectTransform* rect = getRect.get();
    if (!rect) {
        // With nothing to move, the label counts as finished, so the next one in the chain is not
        // held up.
        endedAnimation = true;
        return;
    }
    if (arrived_) return;  // waiting for the figure's count
    engine::AudioSource* sound = slidingAudioSource.get();
    if (playSound && sound && !sound->isPlaying()) sound->play();
    const glm::vec2 at = rect->anchoredPosition();
    // At 60 frames per second a step is about 67 units, so a slide of 1000 units takes about 15
    // frames.
    const float step = kSlideSpeed * time().unscaledDeltaTime();
    const glm::vec3 next = engine::math::moveTowards(glm::vec3(at, 0.0f), glm::vec3(originalPosition, 0.0f), step);
    rect->setAnchoredPosition(glm::vec2(next));
    if (glm::distance(glm::vec2(next), originalPosition) < kArrivedWithin) arrive(*rect);
    // arrive may have ended the run in this same frame.
    if (endedAnimation && !actWhenEnabled) setEnabled(false);
}

// Ends the movement and either hands over to the figure's count or finishes the label. A count
// that has already ended is not run again, so the label then finishes at once.
void BL_ButtonSlideAnimation::arrive(engine::ui::RectTransform& rect) {
    arrived_ = true;
    if (playSound)
        if (engine::AudioSource* sound = slidingAudioSource.get()) sound->stop();
    rect.setAnchoredPosition(originalPosition);
    // The label's figure counts next; the count marks this label finished.
    if (auto* count = getComponentInChildren<BL_CountAnimation>(true); count && !count->endedAnimation) {
        if (!count->actNow) count->Count();
        return;
    }
    endedAnimation = true;
}

}  // namespace game
