#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "game/race/BL_GamePlayHandler.h"

namespace content {

engine::SceneRecipe raceScene(const char* name, int dayOrNight) {
    engine::SceneRecipe recipe;
    recipe.name = name;
    recipe.steps.push_back([dayOrNight](engine::Scene& scene) {
        engine::SceneObject& spawn = scene.createObject("SpawnPoint");
        spawn.transform().setPosition({0.0f, 0.6f, 0.0f});
        engine::SceneObject& hud = scene.createObject("Gameplay Canvas");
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
