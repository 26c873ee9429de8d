#pragma once
// The results panel. When the run ends it waits a real second, shows its content, writes
// the score and the run's four tallies with the money each earned and the total, credits
// that total to the stored "Currency" once, and starts its labels sliding in (they run on
// real time; the race controller freezes the game meanwhile).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class BL_PlayerHandler;

class BL_GameOverPanel : public engine::ComponentT<BL_GameOverPanel> {
public:
    static constexpr float kShowDelaySeconds = 1.0f;  // real time after the run ended

    engine::Handle<engine::SceneObject> Content;
    engine::Handle<engine::ui::Text> totalScore;
    engine::Handle<engine::ui::Text> subTotalMoney;  // not written
    engine::Handle<engine::ui::Text> totalMoney;
    engine::Handle<engine::ui::Text> totalDistance;
    engine::Handle<engine::ui::Text> totalNearMiss;
    engine::Handle<engine::ui::Text> totalOverspeed;
    engine::Handle<engine::ui::Text> totalOppositeDirection;
    engine::Handle<engine::ui::Text> totalDistanceMoney;
    engine::Handle<engine::ui::Text> totalNearMissMoney;
    engine::Handle<engine::ui::Text> totalOverspeedMoney;
    engine::Handle<engine::ui::Text> totalOppositeDirectionMoney;

    // Money per unit of each tally, from the game properties (0 without them).
    int totalDistanceMoneyMP() const;
    int totalNearMissMoneyMP() const;
    int totalOverspeedMoneyMP() const;
    int totalOppositeDirectionMP() const;

    // The run's figures as shown and paid.
    struct Results {
        float score = 0.0f;
        float distance = 0.0f;  // km
        int nearMisses = 0;
        float highSpeedTotal = 0.0f;          // s
        float opposideDirectionTotal = 0.0f;  // s
        long long distanceMoney = 0;
        long long nearMissMoney = 0;
        long long overspeedMoney = 0;
        long long oppositeDirectionMoney = 0;
        long long total() const { return distanceMoney + nearMissMoney + overspeedMoney + oppositeDirectionMoney; }
    };
    Results Compute(const BL_PlayerHandler& player) const;

    engine::Routine DisplayResults(Results results);

    // The run's results have been paid (once per run; a second end-of-run report is ignored).
    bool paid() const { return paid_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void onPlayerDied(BL_PlayerHandler* player);
    void write(const Results& r);
    void credit(long long amount);

    engine::Subscription<BL_PlayerHandler*> died_;
    bool reported_ = false;
    bool paid_ = false;
};

}  // namespace game
