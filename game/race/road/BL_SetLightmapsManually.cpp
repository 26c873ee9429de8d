/*
 * Pairs the renderers of two object trees by list position and carries the lightmap fields across.
 * The component keeps no state of its own, so one instance can serve every copy made in the scene.
 */
#include "game/race/road/BL_SetLightmapsManually.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BL_SetLightmapsManually::CopyLightmaps(const engine::SceneObject& source, engine::SceneObject& copy) const {
    std::vector<engine::MeshRenderer*> from;
    std::vector<engine::MeshRenderer*> to;
    // Both lists come from the same call, so equal indices mean the same part as long as the two
    // trees have the same structure.
    source.getComponentsInChildren(from, true);
    copy.getComponentsInChildren(to, true);
    // A copy with more renderers than its source has nothing to take for the extra ones.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
        to[i]->lightmapIndex = from[i]->lightmapIndex;
        to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
    }
}

BL_SetLightmapsManually& BL_SetLightmapsManually::FindOrCreate(engine::Scene& scene) {
    // Repeated calls reuse the object made by the first one.
    if (auto* found = scene.findObjectOfType<BL_SetLightmapsManually>(true)) return *found;
    return scene.createObject("SetLightmaps").addComponent<BL_SetLightmapsManually>();
}

}  // namespace game
