#pragma once
// An interface marker that follows the player's car on screen: after the frame's updates it
// is placed where the main camera sees a point 1 m beside the target (to its left with
// leftSide, else to its right). Without a target it takes the scene's first car and starts
// following it the next frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class BL_Viewport : public engine::ComponentT<BL_Viewport> {
public:
    engine::Handle<engine::SceneObject> target;
    bool leftSide = false;

    void lateUpdate() override;
};

}  // namespace game
