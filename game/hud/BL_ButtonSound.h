#pragma once
// The click of an interface button: put it on the button's object; each click plays the
// properties' button clip once from the main camera, heard even while the game is frozen
// or its sound faded out. Without a main camera the click is silent.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

namespace game {

class BL_ButtonSound : public engine::ComponentT<BL_ButtonSound> {
public:
    engine::Handle<engine::AudioSource> clickSound;

    void onPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace game
