/*
 * Registers a template for each catalogue entry not yet known, after the traffic sounds that the
 * vehicles look up when built, and supplies the default pool mix.
 */
#include "content/traffic/Traffic.h"

#include <memory>

#include "content/traffic/TrafficBuilder.h"
#include "content/traffic/TrafficCatalogue.h"
#include "content/traffic/TrafficSounds.h"
#include "engine/assets/Registry.h"
#include "engine/core/SceneObject.h"

namespace content {

void registerTraffic() {
    traffic::registerTrafficSounds();
    auto& templates = engine::TemplateRegistry::instance();
    for (const traffic::TrafficFigures& figures : traffic::trafficCatalogue()) {
        // Checked before the meshes are built, so a repeated call skips that work.
        if (templates.contains(figures.name)) continue;
        const traffic::TrafficMeshes meshes = traffic::trafficMeshes(figures);
        // Captures by value because the callback outlives this loop's locals; vehicles from one
        // template reuse its meshes.
        templates.add(figures.name, std::make_shared<engine::Template>(engine::Template{
                                        figures.name, [figures, meshes](engine::SceneObject& root) {
                                            traffic::buildTrafficVehicle(root, figures, meshes);
                                        }}));
    }
}

std::vector<game::BL_TrafficPooling::TrafficCars> defaultTrafficMix() {
    // The counts add up to 40: 16 + 9 + 6 + 5 + 4.
    return {{{"Traffic_Car"}, 16}, {{"Traffic_SUV"}, 9}, {{"Traffic_Van"}, 6}, {{"Traffic_Truck"}, 5},
            {{"Traffic_Bus"}, 4}};
}

}  // namespace content
