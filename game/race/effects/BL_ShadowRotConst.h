#pragma once
// Keeps a blob shadow facing straight down while it turns with its car: every frame its
// world rotation is a pitch of 90 degrees, the parent's world yaw and no roll, whatever the
// car's pitch and roll.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class BL_ShadowRotConst : public engine::ComponentT<BL_ShadowRotConst> {
public:
    engine::Handle<engine::SceneObject> root;  // the parent, taken at start

    void start() override;
    void update() override;
};

}  // namespace game
