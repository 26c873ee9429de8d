#pragma once
// A results figure that counts up from 0 to the value written into it, on real time,
// with a looping counting sound. GetNumber takes the written value as the target (and
// shows 0); Count starts counting. When done it marks the label it sits in as finished,
// which lets the next label of the chain slide in.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class BL_CountAnimation : public engine::ComponentT<BL_CountAnimation> {
public:
    static constexpr float kCountSpeed = 350.0f;  // units per real second
    static constexpr float kDoneWithin = 0.05f;

    engine::Handle<engine::ui::Text> text;
    std::string originalText;
    float originalValue = 0.0f;  // the number counted to
    float targetValue = 0.0f;    // the number shown
    bool actNow = false;
    bool endedAnimation = false;
    engine::Handle<engine::AudioSource> countingAudioSource;

    // Takes the figure now shown as the number to count to, then shows "0".
    void GetNumber();
    // Starts counting.
    void Count();

    void awake() override;
    void update() override;

private:
    void finish();
};

}  // namespace game
