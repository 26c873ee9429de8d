#include "game/hud/BL_GameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_CountAnimation.h"
#include "game/hud/FigureText.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/Prefs.h"

namespace game {

namespace {

// floor(tally x rate), the product taken in single precision as the tallies are kept;
// NaN earns nothing and the result stays within what the currency can hold.
long long moneyFor(float tally, int rate) {
    const float product = std::floor(tally * static_cast<float>(rate));
    if (std::isnan(product)) return 0;
    constexpr float limit = 9.0e15f;
    return static_cast<long long>(std::clamp(product, -limit, limit));
}

void show(const engine::Handle<engine::ui::Text>& text, double value, int decimals) {
    if (auto* t = text.get()) t->setText(hud::fixed(value, decimals));
}

const BL_BrisklaneProperties* props() { return BL_BrisklaneProperties::Instance(); }

}  // namespace

int BL_GameOverPanel::totalDistanceMoneyMP() const { return props() ? props()->_totalDistanceMoneyMP : 0; }
int BL_GameOverPanel::totalNearMissMoneyMP() const { return props() ? props()->_totalNearMissMoneyMP : 0; }
int BL_GameOverPanel::totalOverspeedMoneyMP() const { return props() ? props()->_totalOverspeedMoneyMP : 0; }
int BL_GameOverPanel::totalOppositeDirectionMP() const { return props() ? props()->_totalOppositeDirectionMP : 0; }

void BL_GameOverPanel::awake() {
    if (auto* content = Content.get()) content->setActive(false);
}

void BL_GameOverPanel::onEnable() {
    died_ = {BL_PlayerHandler::OnPlayerDied, [this](BL_PlayerHandler* p) { onPlayerDied(p); }};
}

void BL_GameOverPanel::onDisable() { died_.reset(); }

BL_GameOverPanel::Results BL_GameOverPanel::Compute(const BL_PlayerHandler& p) const {
    Results r;
    r.score = p.score;
    r.distance = p.distance;
    r.nearMisses = p.nearMisses;
    r.highSpeedTotal = p.highSpeedTotal;
    r.opposideDirectionTotal = p.opposideDirectionTotal;
    r.distanceMoney = moneyFor(p.distance, totalDistanceMoneyMP());
    r.nearMissMoney = static_cast<long long>(p.nearMisses) * totalNearMissMoneyMP();
    r.overspeedMoney = moneyFor(p.highSpeedTotal, totalOverspeedMoneyMP());
    r.oppositeDirectionMoney = moneyFor(p.opposideDirectionTotal, totalOppositeDirectionMP());
    return r;
}

void BL_GameOverPanel::onPlayerDied(BL_PlayerHandler* player) {
    // One run pays once: a second report of the same end (or of a second car) is ignored.
    if (reported_ || !player) return;
    reported_ = true;
    // The run is over, so its tallies are final: take them now, in case the car goes first.
    startRoutine(DisplayResults(Compute(*player)), "DisplayResults");
}

engine::Routine BL_GameOverPanel::DisplayResults(Results results) {
    co_await engine::waitRealtime(kShowDelaySeconds);
    if (auto* content = Content.get()) content->setActive(true);
    write(results);
    if (!paid_) {
        paid_ = true;
        credit(results.total());
    }
    // Each counting figure counts up to what was just written.
    std::vector<BL_CountAnimation*> counts;
    object().getComponentsInChildren(counts, true);
    for (BL_CountAnimation* count : counts) count->GetNumber();
    object().broadcastMessage("Animate");
}

void BL_GameOverPanel::write(const Results& r) {
    show(totalScore, std::floor(r.score), 0);
    show(totalDistance, r.distance, 2);
    show(totalNearMiss, r.nearMisses, 0);
    show(totalOverspeed, r.highSpeedTotal, 1);
    show(totalOppositeDirection, r.opposideDirectionTotal, 1);
    show(totalDistanceMoney, static_cast<double>(r.distanceMoney), 0);
    show(totalNearMissMoney, static_cast<double>(r.nearMissMoney), 0);
    show(totalOverspeedMoney, static_cast<double>(r.overspeedMoney), 0);
    show(totalOppositeDirectionMoney, static_cast<double>(r.oppositeDirectionMoney), 0);
    show(totalMoney, static_cast<double>(r.total()), 0);
}

void BL_GameOverPanel::credit(long long amount) {
    engine::SettingsStore& prefs = Prefs(engine());
    const long long sum = static_cast<long long>(prefs.getInt("Currency", 0)) + amount;
    // The stored slot is a 32-bit integer: a payout beyond it fills the purse rather than wrapping.
    const long long kept = std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.setInt("Currency", static_cast<int>(kept));
}

}  // namespace game
