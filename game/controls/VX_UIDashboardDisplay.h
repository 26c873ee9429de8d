#pragma once
// The race read-outs: score, time left, combo, speed, distance, the high-speed and
// oncoming-side timers and the bomb charge, fed from the player's scoring component.
// Its presence in a scene is what keeps the player's scoring active.
//
// The texts are refreshed 25 times a second ("LateDisplay"): score and speed without
// decimals, distance with two, the timers with one, the combo as a whole number. The
// combo, high-speed and oncoming-side panels (the nearest image above each text) and the
// bomb bar slide in from off screen while they have something to say, and back out
// afterwards. The time-attack panel shows only in time-attack races and the bomb bar only
// in bomb races. Before the player's car has announced itself nothing changes.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Text;
class Image;
class Slider;
class RectTransform;
}  // namespace engine::ui

namespace game {

class BL_PlayerHandler;

class VX_UIDashboardDisplay : public engine::ComponentT<VX_UIDashboardDisplay> {
public:
    static constexpr float kRefreshSeconds = 0.04f;
    static constexpr float kSlideRate = 5.0f;  // share of the way per second
    static constexpr float kSlideOut = 500.0f;  // canvas units a hidden panel sits off its place
    static constexpr float kBombSlideOut = 1000.0f;

    engine::Handle<BL_PlayerHandler> handler;
    engine::Handle<engine::ui::Text> score;
    engine::Handle<engine::ui::Text> timeLeft;
    engine::Handle<engine::ui::Text> combo;
    engine::Handle<engine::ui::Text> speed;
    engine::Handle<engine::ui::Text> distance;
    engine::Handle<engine::ui::Text> highSpeed;
    engine::Handle<engine::ui::Text> oppositeDirection;
    engine::Handle<engine::ui::Slider> bombSlider;
    engine::Handle<engine::ui::Image> comboMImage;
    engine::Handle<engine::ui::Image> highSpeedImage;
    engine::Handle<engine::ui::Image> oppositeDirectionImage;
    glm::vec2 comboDefPos{0.0f};
    glm::vec2 highSpeedDefPos{0.0f};
    glm::vec2 oppositeDirectionDefPos{0.0f};
    engine::Handle<engine::ui::Image> timeAttackImage;
    engine::Handle<engine::ui::RectTransform> bombRect;
    glm::vec2 bombDefPos{0.0f};

    void OnPlayerSpawned(BL_PlayerHandler* player);
    // Finds the panels behind the texts and remembers their resting places. Runs when the
    // display wakes unless content that wired the texts earlier has called it already.
    void FindPanels();
    // Puts the sliding panels at their hidden places at once, so a race does not begin
    // with them sliding away.
    void HidePanels();
    // Writes the texts (and the bomb bar) from the handler once.
    void DisplayTexts();
    engine::Routine LateDisplay();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void showModePanels();

    engine::Subscription<BL_PlayerHandler*> spawned_;
    bool panelsFound_ = false;
};

}  // namespace game
