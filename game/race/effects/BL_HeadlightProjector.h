#pragma once
// A headlight's beam on the road: a projector under a headlight that shows while the lamp
// is switched on, takes the lamp's colour and brightness (faint by day) and reaches further
// and narrower as the lamp's range grows from low to high beam.
//
// The projector follows the lamp after the frame's updates, so a lamp switched off during
// a frame takes its beam with it in that same frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Projector;
class Light;
}  // namespace engine

namespace game {

class BL_GamePlayHandler;

class BL_HeadlightProjector : public engine::ComponentT<BL_HeadlightProjector> {
public:
    engine::Handle<BL_GamePlayHandler> gpHandler;    // the race controller, taken at start
    engine::Handle<engine::Projector> projector;     // on this object
    engine::Handle<engine::Light> headlight;         // the light among the parents

    void start() override;
    void lateUpdate() override;

private:
    bool ownMaterial_ = false;
};

}  // namespace game
