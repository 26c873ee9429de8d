/*
 * Turns a variant number into the recipe for a race scene, and gives the menu a recipe with a
 * single empty object. A race is split into two steps: first the look, the road and the traffic
 * with its lane markers, then the canvases, the camera, the pause panel and the gameplay handler
 * that ties them together. Both steps hold their own copy of the variant number, because they run
 * after raceScene has returned.
 */
#include "content/Content.h"
#include "content/hud/CameraEffects.h"
#include "content/hud/GameplayCanvas.h"
#include "content/hud/PausePanel.h"
#include "content/hud/ResultsPanel.h"
#include "content/hud/ScorePopups.h"
#include "engine/ui/Button.h"
#include "game/garage/BL_OptionsHandler.h"
#include "content/road/Road.h"
#include "content/scenes/RaceLook.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/Storm.h"
#include "content/scenes/Weather.h"
#include "content/traffic/Traffic.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/camera/BL_CarCamera.h"
#include "game/race/traffic/BL_TrafficPooling.h"
#include "game/services/TakeScreenshot.h"

namespace content {
namespace {

// One marker per lane, by increasing x: the traffic and the autopilot read their x.
std::vector<engine::SceneObject*> addLaneMarkers(engine::Scene& scene) {
    engine::SceneObject& lanes = scene.createObject("Lanes");
    std::vector<engine::SceneObject*> out;
    for (size_t i = 0; i < std::size(kLaneCentres); ++i) {
        engine::SceneObject& marker = scene.createObject("Lane " + std::to_string(i), &lanes);
        marker.transform().setPosition({kLaneCentres[i], 0.0f, 0.0f});
        out.push_back(&marker);
    }
    return out;
}

// The far plane sits where the variant's fog is complete, for example 260 m at night and 190 m in
// rain. The weather call gets the number in every variant, but lightning is added for rain alone.
engine::SceneObject& addCamera(engine::Scene& scene, int dayOrNight) {
    engine::SceneObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& cam = camera.addComponent<engine::Camera>();
    cam.setClipPlanes(0.3f, raceViewDistance(dayOrNight));
    // The race camera moves the scene's listener onto a child beside the car.
    camera.addComponent<game::BL_CarCamera>();
    content::hud::addImageEffects(camera);
    addWeather(camera, dayOrNight);
    if (dayOrNight == 2) addLightning(camera);
    return camera;
}

}  // namespace

engine::SceneRecipe raceScene(const char* name, int dayOrNight) {
    engine::SceneRecipe recipe;
    recipe.name = name;
    recipe.steps.push_back([dayOrNight](engine::Scene& scene) {
        applyRaceLook(scene, dayOrNight);
        addRoadPool(scene, -100.0f, dayOrNight);
        auto& traffic = scene.createObject("Traffic").addComponent<game::BL_TrafficPooling>();
        // The lines keep the markers' order, so the first one is the lane with the smallest x.
        for (engine::SceneObject* lane : addLaneMarkers(scene)) traffic.lines.emplace_back(lane);
        traffic.trafficCars = defaultTrafficMix();
    });
    recipe.steps.push_back([dayOrNight](engine::Scene& scene) {
        engine::SceneObject& spawn = scene.createObject("SpawnPoint");
        // The third lane from the left, so kLaneCentres needs at least three entries.
        spawn.transform().setPosition({kLaneCentres[2], 0.6f, 0.0f});
        engine::SceneObject& hud = scene.createObject("Gameplay Canvas");
        content::hud::GameplayCanvas made = content::hud::buildGameplayCanvas(scene, hud);
        content::hud::addScorePopups(hud);
        // Switched off only after the canvas and its score popups are built; the handler below
        // receives it in this state.
        hud.setActive(false);
        engine::SceneObject& results = scene.createObject("Gameover Canvas");
        content::hud::buildResultsPanel(results);

        addCamera(scene, dayOrNight);
        scene.createObject("Screenshots").addComponent<game::TakeScreenshot>();  // F9
        content::hud::PausePanelOptions pause;
        // The panel takes over the button already on the gameplay canvas, so that canvas has to be
        // built first.
        pause.existingPauseButton = made.pauseButton.get();
        // The click holds a handle, not a reference, and does nothing once the handler is gone.
        engine::Handle<game::BL_OptionsHandler> options(&content::hud::buildPausePanel(scene, pause));
        made.cameraButton->onClick.subscribe([options] {
            if (auto* o = options.get()) o->ChangeCamera();
        });

        engine::SceneObject& controller = scene.createObject("GamePlay");
        auto& handler = controller.addComponent<game::BL_GamePlayHandler>();
        // A plain cast: the enum's values must keep the numbering 0 day, 1 night, 2 rain, 3 snow.
        // The look falls back to day outside that range, but this line does not.
        handler.dayOrNight = static_cast<game::BL_GamePlayHandler::DayOrNight>(dayOrNight);
        handler.mode = game::BL_GamePlayHandler::Mode::OneWay;
        handler.gameplayCanvas = hud;
        handler.gameoverCanvas = results;
        handler.spawnLocation = spawn;
    });
    return recipe;
}

engine::SceneRecipe mainMenuScene() {
    engine::SceneRecipe recipe;
    recipe.name = "MainMenu";
    recipe.steps.push_back([](engine::Scene& scene) { scene.createObject("Main Menu"); });
    return recipe;
}

}  // namespace content
