/*
 * Lets the first instance claim the static handle and survive scene loads, while a later one
 * destroys its own object.
 */
#include "game/race/effects/BL_Watermark.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

engine::Handle<BL_Watermark> BL_Watermark::instance;

void BL_Watermark::start() {
    // Comparing with this keeps the claimed instance from destroying itself should start() run on
    // it again.
    if (instance && instance.get() != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    engine().keepAcrossScenes(object());
}

}  // namespace game
