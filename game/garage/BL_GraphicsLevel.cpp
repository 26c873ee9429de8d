#include "game/garage/BL_GraphicsLevel.h"

#include "engine/core/Engine.h"
#include "engine/render/Quality.h"

namespace game {

int BL_GraphicsLevel::RendererLevel(graphicsLevel level) {
    const char* name = nullptr;
    switch (level) {
        case graphicsLevel::Low: name = "low"; break;
        case graphicsLevel::Medium: name = "medium"; break;
        case graphicsLevel::High: name = "high"; break;
    }
    if (!name) return -1;
    return engine::Quality::parseLevel(name).value_or(-1);
}

void BL_GraphicsLevel::OnClick() {
    const int level = RendererLevel(_graphicsLevel);
    if (level < 0) return;
    // The renderer reads the level every frame, so the change shows from the next one.
    engine().service<engine::Quality>().setLevel(level);
}

}  // namespace game
