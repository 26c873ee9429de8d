/*
 * Shows near-miss points on a ring of labels that start builds and update animates. DisplayScore
 * takes the next label, remembers it in index and restarts timer. While timer runs, update keeps
 * that label opaque as the others fade. Events can arrive before start has built the ring, and
 * DisplayScore ignores those.
 */
#include "game/hud/BL_DynamicScoreDisplayer.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/HudSounds.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"

namespace game {

namespace {
engine::SceneSingleton<BL_DynamicScoreDisplayer> g_instance;

// The first text below this object (not on it), inactive ones included: the template
// is authored hidden or hidden at start.
engine::ui::Text* firstChildText(engine::SceneObject& object) {
    // The search starts at each child, so a text on the object itself is not taken for the
    // template.
    for (engine::Transform* child : object.transform().children())
        if (auto* text = child->object().getComponentInChildren<engine::ui::Text>(true)) return text;
    return nullptr;
}

engine::ui::RectTransform* rectOf(engine::ui::Text& text) { return text.getComponent<engine::ui::RectTransform>(); }
}  // namespace

BL_DynamicScoreDisplayer* BL_DynamicScoreDisplayer::Instance() { return g_instance.get(); }

void BL_DynamicScoreDisplayer::onEnable() {
    // The callback captures this, so onDisable drops the subscription to stop events reaching a
    // disabled displayer.
    nearMiss_ = {BL_PlayerHandler::OnNearMiss,
                 [this](BL_PlayerHandler* p, int score, Side side) { onNearMiss(p, score, side); }};
}

void BL_DynamicScoreDisplayer::onDisable() { nearMiss_.reset(); }

void BL_DynamicScoreDisplayer::start() {
    engine::ui::Text* label = firstChildText(object());
    if (!label) {
        engine::log::error("BL_DynamicScoreDisplayer: no label template among its children");
        setEnabled(false);
        return;
    }
    scoreText = label;
    label->object().setActive(false);

    scoreTexts.clear();
    for (int i = 0; i < kLabelCount; ++i) {
        engine::SceneObject& copy = scene().instantiate(label->object(), &object());
        copy.setName(label->object().name() + " " + std::to_string(i));
        auto* text = copy.getComponent<engine::ui::Text>();
        // Made transparent before the copy is activated, so the template's own text does not show.
        text->color.a = 0.0f;
        copy.setActive(true);
        scoreTexts.emplace_back(text);
    }
    timer = 0.0f;
    // The copies share one parent and one template, so the first one's position serves as the
    // resting place for them all.
    if (auto* rect = rectOf(*scoreTexts.front())) defPos = rect->anchoredPosition();
}

void BL_DynamicScoreDisplayer::onNearMiss(BL_PlayerHandler*, int score, Side side) {
    switch (side) {
        case Side::Left: DisplayScore(score, -kSideOffset); break;
        case Side::Right: DisplayScore(score, kSideOffset); break;
        case Side::Center: DisplayScore(score, 0.0f); break;
        default: break;  // not a side: nothing to show
    }
}

void BL_DynamicScoreDisplayer::DisplayScore(int score, float offset) {
    if (scoreTexts.empty()) return;  // before the first frame there are no labels yet
    // Steps round the ring: with ten labels 0 goes to 1 and 9 goes back to 0, so the first pop-up
    // uses label 1.
    index = index >= static_cast<int>(scoreTexts.size()) - 1 ? 0 : index + 1;
    engine::ui::Text* label = scoreTexts[static_cast<size_t>(index)].get();
    if (!label) return;
    // Appended rather than `"+" + std::to_string(score)`, which GCC 12's optimiser
    // misreads as an overlapping copy and warns about.
    std::string text = "+";
    text += std::to_string(score);
    label->setText(text);
    // Puts the label back at rest height, since update has been raising it, visible or not.
    if (auto* rect = rectOf(*label)) rect->setAnchoredPosition({defPos.x + offset, defPos.y});
    // The timer belongs to the newest label alone, so the previous one starts fading even if its
    // time was not up.
    timer = lifeTime;
    playNearMissSound();
}

void BL_DynamicScoreDisplayer::playNearMissSound() {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!props) return;
    if (engine::AudioSource* source = hud::playOneShot(object(), props->nearMissAudioClip)) nearMissSound = source;
}

void BL_DynamicScoreDisplayer::update() {
    const float dt = time().deltaTime();
    if (timer > 0.0f) timer -= dt;
    timer = std::clamp(timer, 0.0f, lifeTime);

    // At 60 frames per second this is about 0.17, taking alpha from 1 to 0.83 and then 0.69. The
    // upper clamp matters for frames longer than 0.1 seconds, where the blend would otherwise
    // overshoot below 0.
    const float fade = std::clamp(dt * kFadeRate, 0.0f, 1.0f);
    for (auto& handle : scoreTexts) {
        engine::ui::Text* label = handle.get();
        if (!label) continue;
        if (auto* rect = rectOf(*label)) rect->setAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, kRiseSpeed * dt));
        label->color.a = engine::math::lerp(label->color.a, 0.0f, fade);
    }
    // Runs after the loop to undo this frame's fade on the newest label. DisplayScore sets timer
    // only once labels exist, so index is valid here.
    if (timer > 0.0f)
        if (engine::ui::Text* newest = scoreTexts[static_cast<size_t>(index)].get()) newest->color.a = 1.0f;
}

}  // namespace game
