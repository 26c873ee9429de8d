#pragma once
// A lamp's lens flare that follows the lamp: the flare takes the light's colour and a
// brightness of its intensity / 15, so it fades in and out with the lamp.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Light;
class LensFlare;
}  // namespace engine

namespace game {

class BL_LensFlare : public engine::ComponentT<BL_LensFlare> {
public:
    engine::Handle<engine::Light> parentLight;  // found at creation among the parents
    engine::Handle<engine::LensFlare> flare;    // on this object, found at creation

    void awake() override;
    void update() override;
};

}  // namespace game
