/*
 * Rebuilds the shadow's rotation from the parent's yaw on each update, and leaves it untouched
 * when there is no parent.
 */
#include "game/race/effects/BL_ShadowRotConst.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

void BL_ShadowRotConst::start() { root = object().parent(); }

void BL_ShadowRotConst::update() {
    if (!root) return;
    const float yaw = root->transform().eulerAngles().y;
    transform().setRotation(engine::math::euler(90.0f, yaw, 0.0f));
}

}  // namespace game
