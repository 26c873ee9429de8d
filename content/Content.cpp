#include "content/Content.h"

#include "content/cars/Cars.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShowcaseInterface.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/sounds/Sounds.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"

namespace content {
namespace {

void registerLayers() {
    engine::layers::setName(kTrafficCarsLayer, "TrafficCars");
    engine::layers::setName(kPlayerLayer, "Player");
    engine::layers::setName(kRoadLayer, "Road");
}

// Every shared clip the assets name; the cars add their engine loops with their templates.
void registerClips() { sounds::registerAll(); }

}  // namespace

void registerContent() {
    static bool done = false;
    if (done) return;
    done = true;
    registerLayers();
    registerClips();
    registerCars();
}

void registerScenes(engine::Engine& engine) {
    registerContent();
    engine.registerScene(kMainMenuScene, mainMenuScene());
    engine.registerScene(kRaceDayScene, raceScene("Race_Day", 0));
    engine.registerScene(kShowcaseScene, {"Showcase", {[](engine::Scene& s) {
                                                    showcase::buildShowcase(s);
                                                    showcase::addInterfaceAndSound(s);
                                                }}});
}

}  // namespace content
