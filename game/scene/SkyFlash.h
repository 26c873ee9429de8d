#pragma once
// A lightning flash lit through the scene's sky: while this object is active the sky, the
// fog (which the far land melts into) and the ambient light are raised by `tint`; when it is
// deactivated they return exactly to what they were. It replaces a see-through veil over the
// whole picture, which costs a blended full-screen layer for every frame of the flash.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class SkyFlash : public engine::ComponentT<SkyFlash> {
public:
    engine::Color tint{0.30f, 0.32f, 0.40f, 0.0f};  // added to each colour, capped at 1

    void onEnable() override;
    void onDisable() override;

private:
    struct Saved {
        engine::Color skyTop, skyHorizon, skyBottom, fogColor, ambientLight;
    };
    Saved saved_{};
    bool raised_ = false;
};

}  // namespace game
