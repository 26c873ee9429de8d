/*
 * Reads a number from the text on its object and steps the shown value towards it until finish
 * writes the final figure. GetNumber has to run before Count: with originalValue still 0, the
 * first update would end the count at once.
 */
#include "game/hud/BL_CountAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/FigureText.h"
#include "game/hud/HudSounds.h"
#include "game/race/settings/BL_BrisklaneProperties.h"

namespace game {

void BL_CountAnimation::awake() {
    text = getComponent<engine::ui::Text>();
    if (auto* t = text.get()) originalText = t->text();
}

// Text that does not parse is logged and taken as 0. A second call would read back the "0" written
// here, so new text must be set first.
void BL_CountAnimation::GetNumber() {
    engine::ui::Text* t = text.get();
    if (!t) return;
    float value = 0.0f;
    if (!hud::parseFigure(t->text(), value)) {
        engine::log::error("BL_CountAnimation: '" + t->text() + "' on " + object().name() + " is not a number");
        value = 0.0f;
    }
    originalValue = value;
    targetValue = 0.0f;
    t->setText("0");
}

void BL_CountAnimation::Count() {
    if (const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance())
        countingAudioSource = hud::sharedSource(object(), props->countingPointsAudioClip, true, true);
    actNow = true;
}

void BL_CountAnimation::update() {
    if (!actNow || endedAnimation) return;
    engine::AudioSource* sound = countingAudioSource.get();
    if (sound && !sound->isPlaying()) sound->play();
    // At 350 units per second a figure of 700 takes two seconds.
    targetValue = engine::math::moveTowards(targetValue, originalValue, kCountSpeed * time().unscaledDeltaTime());
    if (engine::ui::Text* t = text.get()) t->setText(hud::fixed(targetValue, 0));
    if (originalValue - targetValue <= kDoneWithin) finish();
}

void BL_CountAnimation::finish() {
    if (engine::AudioSource* sound = countingAudioSource.get()) sound->stop();
    if (engine::ui::Text* t = text.get()) t->setText(hud::fixed(originalValue, 0));
    // A label that has arrived waits for this flag; without it, the label and those chained after
    // it would stay waiting.
    if (auto* label = getComponentInParent<BL_ButtonSlideAnimation>(true)) label->endedAnimation = true;
    endedAnimation = true;
    setEnabled(false);
}

}  // namespace game
