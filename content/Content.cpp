/*
 * Names the physics layers, sets which of them collide, registers the shared clips and templates,
 * and gives an engine its scenes by build index. registerScenes calls registerContent first, so
 * the names that scenes refer to are registered before any scene can be built.
 */
#include "content/Content.h"

#include "content/bomb/Bomb.h"
#include "content/cars/Cars.h"
#include "content/effects/EffectTemplates.h"
#include "content/road/Road.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShowcaseInterface.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/sounds/Sounds.h"
#include "content/traffic/Traffic.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsLayers.h"

namespace content {
namespace {

void registerLayers() {
    engine::layers::setName(kTrafficCarsLayer, "TrafficCars");
    engine::layers::setName(kPlayerLayer, "Player");
    engine::layers::setName(kRoadLayer, "Road");
    engine::layers::setName(kTrafficVolumeLayer, "TrafficCarVolume");
    // Look-ahead volumes only look for traffic: pairs with the road or with each other
    // would be overlap tests for nothing.
    engine::physics::setLayerCollision(kTrafficVolumeLayer, kRoadLayer, false);
    // Giving the same layer twice switches off pairs within that layer.
    engine::physics::setLayerCollision(kTrafficVolumeLayer, kTrafficVolumeLayer, false);
}

// Every shared clip the assets name; the cars add their engine loops with their templates.
void registerClips() { sounds::registerAll(); }

}  // namespace

// The flag is set before the work begins, so a later or nested call returns at once. It belongs to
// the process, not to an engine: a second engine gets its own scene list but reuses the content
// registered for the first.
void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    registerLayers();
    registerClips();
    registerCars();
    registerRoad();
    registerBombContent();
    registerTraffic();
    registerEffectTemplates();
}

void registerScenes(engine::Engine& engine) {
    registerContent();
    engine.registerScene(kMainMenuScene, mainMenuScene());
    // The last argument runs from 0 to 3, one less than the build index: the rain scene has index
    // 3 and passes 2.
    engine.registerScene(kRaceDayScene, raceScene("Race_Day", 0));
    engine.registerScene(kRaceNightScene, raceScene("Race_Night", 1));
    engine.registerScene(kRaceRainScene, raceScene("Race_Rain", 2));
    engine.registerScene(kRaceSnowScene, raceScene("Race_Snow", 3));
    engine.registerScene(kShowcaseScene, {"Showcase", {[](engine::Scene& s) {
                                                    showcase::buildShowcase(s);
                                                    showcase::addInterfaceAndSound(s);
                                                }}});
}

}  // namespace content
