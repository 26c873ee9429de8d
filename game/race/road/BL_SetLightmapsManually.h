#pragma once
// The scene's keeper of baked lighting for objects copied at run time: a copy of a road
// segment samples the same lightmap areas as the segment it was copied from.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class BL_SetLightmapsManually : public engine::ComponentT<BL_SetLightmapsManually> {
public:
    // Gives every renderer of `copy` the lightmap index and scale-and-offset of the
    // renderer at the same position (in child order) under `source`. Renderers of the
    // copy beyond the source's count keep their own values.
    void CopyLightmaps(const engine::SceneObject& source, engine::SceneObject& copy) const;

    // The scene's instance, or a new one on an object named "SetLightmaps".
    static BL_SetLightmapsManually& FindOrCreate(engine::Scene& scene);
};

}  // namespace game
