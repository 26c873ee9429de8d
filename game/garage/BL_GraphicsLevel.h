#pragma once
// A graphics quality button: a click sets the renderer's quality level for the rest of
// the session (the level is not stored). The three levels are the renderer's presets
// named "low", "medium" and "high".
#include "engine/core/Component.h"

namespace game {

class BL_GraphicsLevel : public engine::ComponentT<BL_GraphicsLevel> {
public:
    enum class graphicsLevel { Low = 0, Medium = 1, High = 2 };

    graphicsLevel _graphicsLevel = graphicsLevel::Low;

    // The renderer's level for one of ours; -1 for a value that is not one.
    static int RendererLevel(graphicsLevel level);

    void OnClick();
};

}  // namespace game
