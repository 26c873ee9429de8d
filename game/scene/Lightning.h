#pragma once
// Random lightning: while enabled, an endless routine keeps the flash object dark for
// offMin..offMax seconds, shows it, plays a random thunder clip on this object's sound
// source 0.25 to 2 seconds into the flash, and hides it onMin..onMax seconds later.
// With the defaults a flash stays visible 0.3 to 2.1 s, then 5 to 30 s of darkness.
//
// Set-up problems (no thunder clips, no sound source) are logged once each; the flashes
// carry on without sound. Disabling stops the routine, so enabling again never runs two.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace game {

class Lightning : public engine::ComponentT<Lightning> {
public:
    float offMin = 5.0f;   // s of darkness between flashes, at least
    float offMax = 30.0f;  // s, at most
    float onMin = 0.05f;   // s the flash stays after its thunder, at least
    float onMax = 0.1f;    // s, at most
    engine::Handle<engine::SceneObject> lightning;  // the flash object
    std::vector<engine::ClipPtr> Thunder;            // one is picked at random per flash

    // Seconds from showing the flash to its thunder.
    static constexpr float kThunderDelayMin = 0.25f;
    static constexpr float kThunderDelayMax = 2.0f;

    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine Flashing();
    void setFlash(bool on);
    void playThunder();

    bool warnedNoThunder_ = false;
    bool warnedNoSource_ = false;
};

}  // namespace game
