#pragma once
// The race controller: one per race scene. It reads the stored car and mode, creates
// the car at the spawn point, plays the race music, holds the car for the start delay,
// owns the race mode, lighting variant and paused flag, runs the game-over sequence
// that stores the score and play count and freezes the game, and offers restart and
// the way back to the menu.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneSingleton.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"

namespace engine {
class SceneObject;
class AudioSource;
}  // namespace engine

namespace game {

class BL_PlayerHandler;

class BL_GamePlayHandler : public engine::ComponentT<BL_GamePlayHandler> {
public:
    enum class Mode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
    enum class DayOrNight { Day = 0, Night = 1, Rainy = 2, Snowy = 3 };

    static constexpr float kStartDelaySeconds = 4.0f;

    static BL_GamePlayHandler* Instance();
    static engine::Event<> OnPaused;
    static engine::Event<> OnResumed;

    DayOrNight dayOrNight = DayOrNight::Day;
    Mode mode = Mode::OneWay;
    engine::Handle<engine::SceneObject> gameplayCanvas;
    engine::Handle<engine::SceneObject> gameoverCanvas;
    engine::Handle<engine::SceneObject> spawnLocation;
    engine::Handle<engine::SceneObject> player;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    float minimumSpeed = 20.0f;
    bool gameStarted = false;
    bool paused = false;
    int totalPlayedCount = 0;
    engine::Handle<engine::AudioSource> gameplaySoundtrack;

    // Bound to the pause and resume buttons.
    void Paused();
    void RestartGame();
    void MainMenu();

    void SpawnCar();
    engine::Routine WaitForGameStart();
    engine::Routine OnGameOver(float delayTime);

    // The key under which a mode's last score is stored.
    static const char* BestScoreKey(Mode mode);

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void onPlayerSpawned(BL_PlayerHandler* player);
    void onPlayerDied(BL_PlayerHandler* player);
    void onSceneLoaded(int buildIndex);

    engine::Subscription<BL_PlayerHandler*> spawned_;
    engine::Subscription<BL_PlayerHandler*> died_;
    engine::Subscription<int> sceneLoaded_;
};

}  // namespace game
