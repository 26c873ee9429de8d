#pragma once
// The bonnet camera point of a car. When the point carries a rigid body of its own, the
// body's interpolation is switched off for one physics step and on again, which drops
// the stale placement it would otherwise smooth from (the picture jitters without it).
#include "engine/core/Component.h"

namespace game {

class VX_HoodCamera : public engine::ComponentT<VX_HoodCamera> {
public:
    static constexpr const char* kFixShakeRoutine = "FixShakeDelayed";

    // Restarts the jitter fix.
    void FixShake();
    engine::Routine FixShakeDelayed();

    void awake() override;
    void start() override;
};

}  // namespace game
