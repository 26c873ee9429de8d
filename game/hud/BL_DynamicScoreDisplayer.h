#pragma once
// The in-race near-miss pop-ups: a "+points" label beside the middle of the HUD on the
// side the traffic vehicle was passed, rising, opaque for a moment, then fading, with a
// short sound. Ten labels copied from an authored template are reused in rotation.
// Labels move and fade on scaled time, so they hold still while the game is paused.
// The side a near miss happened on is shared by the player's scoring and the pop-ups.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class BL_PlayerHandler;

class BL_DynamicScoreDisplayer : public engine::ComponentT<BL_DynamicScoreDisplayer> {
public:
    enum class Side { Left = 0, Right = 1, Center = 2 };

    static constexpr int kLabelCount = 10;
    static constexpr float kSideOffset = 75.0f;   // canvas units beside the resting position
    static constexpr float kRiseSpeed = 75.0f;    // canvas units per second
    static constexpr float kFadeRate = 10.0f;     // share of the remaining alpha lost per second

    static BL_DynamicScoreDisplayer* Instance();

    engine::Handle<engine::ui::Text> scoreText;
    std::vector<engine::Handle<engine::ui::Text>> scoreTexts;
    int index = 0;
    float lifeTime = 1.0f;
    float timer = 0.0f;
    glm::vec2 defPos{0.0f};  // anchored position of the labels at rest
    engine::Handle<engine::AudioSource> nearMissSound;

    // Shows one label reading "+score", `offset` canvas units right of the resting place.
    void DisplayScore(int score, float offset);

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void onNearMiss(BL_PlayerHandler* player, int score, Side side);
    void playNearMissSound();

    engine::Subscription<BL_PlayerHandler*, int, Side> nearMiss_;
};

}  // namespace game
