#include <string>

#include "content/Content.h"
#include "content/road/Road.h"
#include "engine/assets/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/race/road/BL_RoadPooling.h"

namespace content {

game::BL_RoadPooling& addRoadPool(engine::Scene& scene, float startZ, int dayOrNight) {
    registerRoad(dayOrNight);
    // Inactive while it is set up, so the pool wakes with its templates in place (in a
    // running scene a new component wakes at once).
    engine::SceneObject& holder = scene.createObject("Road Pool");
    holder.setActive(false);
    auto& pool = holder.addComponent<game::BL_RoadPooling>();
    pool.asphaltLayer = engine::LayerMask::of(kRoadLayer);
    for (const char* name : {kRoadSegmentA, kRoadSegmentB}) {
        const auto recipe = engine::TemplateRegistry::instance().find(name);
        if (!recipe) {
            engine::log::error(std::string("Road template missing: ") + name);
            continue;
        }
        engine::SceneObject& road = scene.instantiate(*recipe, {0.0f, 0.0f, startZ}, glm::quat(1, 0, 0, 0), &holder);
        pool.roadObjects.push_back({&road});
    }
    holder.setActive(true);
    return pool;
}

}  // namespace content
