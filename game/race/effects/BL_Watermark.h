#pragma once
// A persistent overlay object: the first one to start stays across scene loads; any later
// one (the copy every scene brings along) removes itself at once, so exactly one lives
// across the menu and race scenes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class BL_Watermark : public engine::ComponentT<BL_Watermark> {
public:
    static engine::Handle<BL_Watermark> instance;  // empty once the kept one is gone

    void start() override;
};

}  // namespace game
