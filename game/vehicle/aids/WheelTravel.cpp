#include "game/vehicle/aids/WheelTravel.h"

#include "engine/core/SceneObject.h"

namespace game::aids {

float WheelTravel(const engine::WheelCollider& wheel) {
    engine::WheelHit hit;
    if (!wheel.getGroundHit(hit)) return 1.0f;
    // A wheel without travel is always fully extended.
    if (wheel.suspensionDistance() <= 0.0f) return 1.0f;
    // Measured from the top of the wheel's travel, where its centre sits fully compressed.
    const float y = wheel.transform().inverseTransformPoint(hit.point).y - wheel.center().y;
    return (-y - wheel.radius()) / wheel.suspensionDistance();
}

}  // namespace game::aids
