#pragma once
// A results label that slides in from beyond an edge of the screen to where it was laid
// out, on real time (the results show while the game is frozen), with a sliding sound.
// Labels chain through playWhenThisEnds: each waits until the one before has arrived and
// finished counting its figure. A label with a BL_CountAnimation below it starts that
// count on arrival and is finished when the count is.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

class BL_ButtonSlideAnimation : public engine::ComponentT<BL_ButtonSlideAnimation> {
public:
    enum class SlideFrom { Left = 0, Right = 1, Top = 2, Buttom = 3 };

    static constexpr float kSlideSpeed = 4000.0f;  // canvas units per real second
    static constexpr float kArrivedWithin = 0.05f;  // canvas units
    static constexpr float kSideStart = 1000.0f;     // |x| of the start position of Left and Right
    static constexpr float kEdgeStart = 500.0f;      // |y| of the start position of Top and Buttom

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    engine::Handle<engine::ui::RectTransform> getRect;
    glm::vec2 originalPosition{0.0f};
    bool actNow = false;
    bool endedAnimation = false;
    engine::Handle<BL_ButtonSlideAnimation> playWhenThisEnds;
    engine::Handle<engine::AudioSource> slidingAudioSource;

    // Starts sliding (also the message "Animate").
    void Animate();
    // Moves the label to where it slides in from.
    void SetOffset();

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void arrive(engine::ui::RectTransform& rect);
    bool arrived_ = false;
};

}  // namespace game
