/*
 * Shows the player's race figures along two paths: a timed routine writes the texts, while the
 * per-frame update moves the panels. Both read the handler delivered by the spawn event and do
 * nothing until it is set. The resting places must be recorded before any panel is moved, because
 * the hidden places are computed from them.
 */
#include "game/controls/VX_UIDashboardDisplay.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/controls/FixedFormat.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"

namespace game {
namespace {

using Mode = BL_GamePlayHandler::Mode;

// Gives null for an unset text; the helpers below accept that, so a layout may leave out any
// read-out.
engine::ui::Image* panelBehind(const engine::Handle<engine::ui::Text>& text) {
    return text ? text->getComponentInParent<engine::ui::Image>(true) : nullptr;
}

engine::ui::RectTransform* rectOf(const engine::Handle<engine::ui::Image>& image) {
    return image ? image->getComponent<engine::ui::RectTransform>() : nullptr;
}

glm::vec2 restingPlace(const engine::Handle<engine::ui::Image>& image) {
    const engine::ui::RectTransform* rt = rectOf(image);
    return rt ? rt->anchoredPosition() : glm::vec2(0.0f);
}

void write(const engine::Handle<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.get()) t->setText(std::move(value));
}

// Each call covers the share t of the distance still left, so the panel slows as it arrives: at t
// = 0.1, a gap of 500 becomes 450, then 405. The clamp keeps a long frame from overshooting; from
// 0.2 seconds on, the panel lands on its target.
void slide(engine::ui::RectTransform* rt, const glm::vec2& target, float t) {
    if (!rt) return;
    const glm::vec2 at = rt->anchoredPosition();
    rt->setAnchoredPosition(at + (target - at) * engine::math::clamp01(t));
}

glm::vec2 offX(const glm::vec2& p, float dx) { return {p.x + dx, p.y}; }

// Called every frame, so it touches the object only when its state really has to change.
void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

}  // namespace

void VX_UIDashboardDisplay::awake() {
    // Searching again after HidePanels would record the hidden places as the resting ones, and the
    // panels would never slide fully back in.
    if (!panelsFound_) FindPanels();
}

void VX_UIDashboardDisplay::FindPanels() {
    panelsFound_ = true;
    comboMImage = panelBehind(combo);
    highSpeedImage = panelBehind(highSpeed);
    oppositeDirectionImage = panelBehind(oppositeDirection);
    comboDefPos = restingPlace(comboMImage);
    highSpeedDefPos = restingPlace(highSpeedImage);
    oppositeDirectionDefPos = restingPlace(oppositeDirectionImage);
    timeAttackImage = panelBehind(timeLeft);
    bombRect = bombSlider ? bombSlider->getComponent<engine::ui::RectTransform>() : nullptr;
    if (bombRect) bombDefPos = bombRect->anchoredPosition();
}

void VX_UIDashboardDisplay::HidePanels() {
    auto place = [](engine::ui::RectTransform* rt, const glm::vec2& at) {
        if (rt) rt->setAnchoredPosition(at);
    };
    place(rectOf(comboMImage), offX(comboDefPos, -kSlideOut));
    place(rectOf(highSpeedImage), offX(highSpeedDefPos, kSlideOut));
    place(rectOf(oppositeDirectionImage), offX(oppositeDirectionDefPos, -kSlideOut));
    place(bombRect.get(), offX(bombDefPos, -kBombSlideOut));
}

void VX_UIDashboardDisplay::onEnable() {
    // The callback captures this directly, so the subscription must not outlive the enabled
    // period; onDisable drops it.
    spawned_ = {BL_PlayerHandler::OnPlayerSpawned, [this](BL_PlayerHandler* p) { OnPlayerSpawned(p); }};
    // Stopping the routine by name first leaves one refresh loop running however often the display
    // is enabled.
    stopRoutine("LateDisplay");
    startRoutine(LateDisplay(), "LateDisplay");
}

void VX_UIDashboardDisplay::onDisable() { spawned_.reset(); }

void VX_UIDashboardDisplay::OnPlayerSpawned(BL_PlayerHandler* player) { handler = player; }

engine::Routine VX_UIDashboardDisplay::LateDisplay() {
    // The wait comes first, so the texts keep their initial content for one interval after
    // enabling.
    co_await engine::wait(kRefreshSeconds);
    for (;;) {
        DisplayTexts();
        co_await engine::wait(kRefreshSeconds);
    }
}

void VX_UIDashboardDisplay::DisplayTexts() {
    const BL_PlayerHandler* h = handler.get();
    if (!h) return;
    write(score, FixedFormat(h->score, 0));
    write(speed, FixedFormat(h->speed, 0));
    write(distance, FixedFormat(h->distance, 2));
    write(highSpeed, FixedFormat(h->highSpeedCurrent, 1));
    write(oppositeDirection, FixedFormat(h->opposideDirectionCurrent, 1));
    write(timeLeft, FixedFormat(h->timeLeft, 1));
    write(combo, std::to_string(h->combo));
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    // The slider gets a fraction: a bombHealth of 50 sets it to 0.5.
    if (race && race->mode == Mode::Bomb)
        if (engine::ui::Slider* bar = bombSlider.get()) bar->setValue(h->bombHealth / 100.0f);
}

void VX_UIDashboardDisplay::update() {
    const BL_PlayerHandler* h = handler.get();
    if (!h) return;
    const float t = time().deltaTime() * kSlideRate;
    // The combo panel needs a combo of at least 2, the two timers more than 0.1. The high-speed
    // panel hides towards positive x, the other three towards negative x.
    slide(rectOf(comboMImage), h->combo >= 2 ? comboDefPos : offX(comboDefPos, -kSlideOut), t);
    slide(rectOf(highSpeedImage), h->highSpeedCurrent > 0.1f ? highSpeedDefPos : offX(highSpeedDefPos, kSlideOut), t);
    slide(rectOf(oppositeDirectionImage),
          h->opposideDirectionCurrent > 0.1f ? oppositeDirectionDefPos : offX(oppositeDirectionDefPos, -kSlideOut), t);
    slide(bombRect.get(), h->bombTriggered ? bombDefPos : offX(bombDefPos, -kBombSlideOut), t);
    showModePanels();
}

void VX_UIDashboardDisplay::showModePanels() {
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    // Without a race the panels keep whatever active state they have.
    if (!race) return;
    if (timeAttackImage) show(&timeAttackImage->object(), race->mode == Mode::TimeAttack);
    if (bombSlider) show(&bombSlider->object(), race->mode == Mode::Bomb);
}

}  // namespace game
