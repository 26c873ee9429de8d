#pragma once
// The stored image-effect switches applied to the race camera it sits on: "Bloom" turns
// the camera's bloom on or off, "LensFlare" the scene's lens-flare layer, "HQLights" the
// renderer's per-pixel light count (10 or 0). The switches are read once, when the
// camera is created; keys not stored yet are created from the game properties' defaults.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class BloomEffect;
class FlareLayer;
}  // namespace engine

namespace game {

class BL_ImageEffects : public engine::ComponentT<BL_ImageEffects> {
public:
    static constexpr int kHighQualityPixelLights = 10;

    engine::Handle<engine::BloomEffect> bloom;
    engine::Handle<engine::FlareLayer> flareLayer;

    // Applies the three stored switches; other stored values leave their setting alone.
    void Check();

    void awake() override;
};

}  // namespace game
