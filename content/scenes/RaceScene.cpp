#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/race/BL_GamePlayHandler.h"

namespace content {

engine::SceneRecipe raceScene(const char* name, int dayOrNight) {
    engine::SceneRecipe recipe;
    recipe.name = name;
    // A straight stretch of road in 50 m tiles (ray casts lose precision on very large
    // boxes) until the endless road recycles its segments.
    recipe.steps.push_back([](engine::Scene& scene) {
        engine::SceneObject& road = scene.createObject("Road");
        road.setLayer(kRoadLayer);
        constexpr float kTile = 50.0f;
        for (float z = -100.0f; z < 6000.0f; z += kTile) {
            engine::SceneObject& tile = scene.createObject("Road Tile", &road);
            tile.setLayer(kRoadLayer);
            tile.transform().setPosition({0.0f, -0.5f, z + kTile * 0.5f});
            auto& box = tile.addComponent<engine::BoxCollider>(glm::vec3(20.0f, 1.0f, kTile));
            box.setMaterial({"Asphalt", 0.8f, 0.0f});
        }
    });
    recipe.steps.push_back([dayOrNight](engine::Scene& scene) {
        engine::SceneObject& spawn = scene.createObject("SpawnPoint");
        spawn.transform().setPosition({0.0f, 0.6f, 0.0f});
        engine::SceneObject& hud = scene.createObject("Gameplay Canvas");
        hud.addComponent<game::VX_UIDashboardDisplay>();
        hud.setActive(false);
        engine::SceneObject& results = scene.createObject("Gameover Canvas");
        results.setActive(false);

        // Until the race camera exists, a fixed camera object carries the listener.
        engine::SceneObject& camera = scene.createObject("Main Camera");
        camera.transform().setPosition({0.0f, 3.0f, -8.0f});
        camera.addComponent<engine::AudioListener>();

        engine::SceneObject& controller = scene.createObject("GamePlay");
        auto& handler = controller.addComponent<game::BL_GamePlayHandler>();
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
