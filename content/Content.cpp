#include "content/Content.h"

#include "content/bomb/Bomb.h"
#include "content/cars/Cars.h"
#include "content/effects/EffectTemplates.h"
#include "content/road/Road.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShowcaseInterface.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/sounds/Synth.h"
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
    engine::physics::setLayerCollision(kTrafficVolumeLayer, kTrafficVolumeLayer, false);
}

void registerClips() {
    auto& clips = engine::ClipRegistry::instance();
    const int raceA[4] = {57, 53, 48, 55};  // A minor, F, C, G
    const int raceB[4] = {50, 58, 53, 48};
    const int menu[4] = {48, 55, 57, 53};
    clips.add("Music_Race_1", synth::musicLoop("Music_Race_1", 128.0f, raceA, 60.0f / 128.0f * 16.0f));
    clips.add("Music_Race_2", synth::musicLoop("Music_Race_2", 140.0f, raceB, 60.0f / 140.0f * 16.0f));
    clips.add("Music_Menu_1", synth::musicLoop("Music_Menu_1", 96.0f, menu, 60.0f / 96.0f * 16.0f));
    clips.add("UI_ButtonClick", synth::click("UI_ButtonClick", 1800.0f, 0.08f));
}

}  // namespace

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
