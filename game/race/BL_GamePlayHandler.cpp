/*
 * Runs a race from loading to game over. Waking resets the engine's time and sound and reads the
 * stored choices, enabling subscribes to the player's events, and starting creates the car, which
 * reports itself through those events. Control and the gameStarted flag are held back until the
 * start delay has passed, and the player's scoring waits on that flag. When the player dies, a
 * delayed routine raises the pause event and writes the score and play count to the settings
 * store.
 */
#include "game/race/BL_GamePlayHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/BL_PlayerCars.h"
#include "game/race/settings/Prefs.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"

namespace game {

engine::Event<> BL_GamePlayHandler::OnPaused;
engine::Event<> BL_GamePlayHandler::OnResumed;

namespace {
engine::SceneSingleton<BL_GamePlayHandler> g_instance;

// A score as stored: truncated towards zero, kept inside the integer slot's range
// (NaN counts as nothing scored).
int storedScore(float score) {
    // NaN has to be caught before the clamp, which would pass it through to an integer conversion
    // with no defined result.
    if (std::isnan(score)) return 0;
    constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float hi = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::trunc(std::clamp(score, lo, hi)));
}
}  // namespace

BL_GamePlayHandler* BL_GamePlayHandler::Instance() { return g_instance.get(); }

const char* BL_GamePlayHandler::BestScoreKey(Mode m) {
    switch (m) {
        case Mode::OneWay: return "bestScoreOneWay";
        case Mode::TwoWay: return "bestScoreTwoWay";
        case Mode::TimeAttack: return "bestScoreTimeAttack";
        case Mode::Bomb: return "bestScoreBomb";
    }
    // Reached only by a value cast from outside the enumeration; it then shares the one-way key.
    return "bestScoreOneWay";
}

void BL_GamePlayHandler::awake() {
    engine::Engine& e = engine();
    // Time scale, master volume and audio pause are engine-wide, so they are set afresh for this
    // race. The volume starts at 0 because update() fades it in.
    e.time().setTimeScale(1.0f);
    auto& audio = e.service<engine::AudioSystem>();
    audio.setMasterVolume(0.0f);
    audio.setPaused(false);

    if (auto* props = BL_BrisklaneProperties::Instance(); props && !props->gameplayClips.empty()) {
        const auto& clips = props->gameplayClips;
        const auto& pick = clips[static_cast<size_t>(e.random().range(0, static_cast<int>(clips.size())))];
        engine::AudioSource* music = VX_CreateAudioSource::NewAudioSource(
            object(), "GamePlay Soundtrack", 0.0f, 0.0f, 0.35f, pick.get(), true, true, false);
        // The music plays on through the pause freeze and a muted master volume.
        music->ignoreListenerPause = true;
        music->ignoreListenerVolume = true;
        gameplaySoundtrack = music;
    }

    engine::SettingsStore& prefs = Prefs(e);
    selectedCarIndex = prefs.getInt("SelectedPlayerCarIndex", 0);
    selectedModeIndex = prefs.getInt("SelectedModeIndex", 0);
    totalPlayedCount = prefs.getInt("TotalPlayedCount", 0);
    // A stored index outside 0 to 3 leaves mode at the value it already had, so the cast never
    // yields an unnamed mode.
    if (selectedModeIndex >= 0 && selectedModeIndex <= 3) mode = static_cast<Mode>(selectedModeIndex);
}

void BL_GamePlayHandler::onEnable() {
    spawned_ = {BL_PlayerHandler::OnPlayerSpawned, [this](BL_PlayerHandler* p) { onPlayerSpawned(p); }};
    died_ = {BL_PlayerHandler::OnPlayerDied, [this](BL_PlayerHandler* p) { onPlayerDied(p); }};
    sceneLoaded_ = {engine().sceneLoaded, [this](int index) { onSceneLoaded(index); }};
}

void BL_GamePlayHandler::onDisable() {
    spawned_.reset();
    died_.reset();
    sceneLoaded_.reset();
}

void BL_GamePlayHandler::start() {
    if (auto* canvas = gameplayCanvas.get()) canvas->setActive(true);
    // Needs the subscriptions from onEnable(): the new car raises OnPlayerSpawned while it is
    // being created.
    SpawnCar();
    startRoutine(WaitForGameStart(), "WaitForGameStart");
}

void BL_GamePlayHandler::SpawnCar() {
    BL_PlayerCars* cars = BL_PlayerCars::Instance();
    if (!cars) {
        engine::log::error("The player-car catalogue is missing; no car to spawn");
        return;
    }
    engine::TemplateRef ref;
    if (mode == Mode::Bomb) {
        // Bomb mode has its own car, so the stored selection is not consulted.
        ref = cars->bombedVehicleForBombMode;
    } else if (selectedCarIndex >= 0 && selectedCarIndex < static_cast<int>(cars->cars.size())) {
        ref = cars->cars[static_cast<size_t>(selectedCarIndex)].playerCar;
    } else {
        // The menu never stores such an index; a damaged or edited save could.
        engine::log::error("Stored car index " + std::to_string(selectedCarIndex) + " is not in the catalogue; using car 0");
        if (!cars->cars.empty()) ref = cars->cars[0].playerCar;
    }
    auto recipe = ref.get();
    if (!recipe) {
        engine::log::error("Car template '" + ref.name + "' is not registered");
        return;
    }
    // Without a spawn point the car appears at this controller's own position.
    glm::vec3 at = spawnLocation ? spawnLocation->transform().position() : transform().position();
    // Creating the car wakes it: its modification applier and player handler run now,
    // and the player-spawned handler below takes control away at once.
    engine::SceneObject& car = scene().instantiate(*recipe, at, glm::quat(1, 0, 0, 0));
    player = car;
    // The car was created unrotated, so +z is straight ahead. With the default minimumSpeed of 20
    // it rolls off at 20 / 1.75, about 11.4, while the player still has no control.
    if (auto* body = car.getComponent<engine::RigidBody>()) body->setVelocity({0.0f, 0.0f, minimumSpeed / 1.75f});
    if (dayOrNight == DayOrNight::Night || dayOrNight == DayOrNight::Rainy)
        if (auto* controller = car.getComponent<VX_CarControllerV3>()) controller->lowBeamHeadLightsOn = true;
}

engine::Routine BL_GamePlayHandler::WaitForGameStart() {
    co_await engine::wait(kStartDelaySeconds);
    // The car is looked up after the wait, not before, because it may have gone in the meantime.
    // The race counts as started even then.
    if (player)
        if (auto* controller = player->getComponent<VX_CarControllerV3>()) controller->canControl = true;
    gameStarted = true;
}

void BL_GamePlayHandler::update() {
    auto& audio = engine().service<engine::AudioSystem>();
    // The step equals the frame time, so the fade from 0 to 1 takes about one second, beginning
    // half a second after the level loads. It halts while the paused flag is set.
    if (audio.masterVolume() < 1.0f && !paused && time().timeSinceLevelLoad() > 0.5)
        audio.setMasterVolume(engine::math::moveTowards(audio.masterVolume(), 1.0f, time().deltaTime()));
}

void BL_GamePlayHandler::onSceneLoaded(int) {
    engine().time().setTimeScale(1.0f);
    engine().service<engine::AudioSystem>().setPaused(false);
}

void BL_GamePlayHandler::onPlayerSpawned(BL_PlayerHandler* p) {
    // Clearing the flag keeps the player's update and near-miss checks idle until the start delay
    // has run.
    gameStarted = false;
    if (auto* controller = p->carController.get()) controller->canControl = false;
    startRoutine(WaitForGameStart(), "WaitForGameStart");
}

void BL_GamePlayHandler::onPlayerDied(BL_PlayerHandler*) { startRoutine(OnGameOver(1.0f), "OnGameOver"); }

engine::Routine BL_GamePlayHandler::OnGameOver(float delayTime) {
    if (auto* canvas = gameplayCanvas.get()) canvas->setActive(false);
    // Waits in real time, so the delay passes even if the time scale is changed meanwhile.
    co_await engine::waitRealtime(delayTime);
    // Only the event is raised here; the paused flag is left alone and follows Paused().
    OnPaused.raise();
    engine::SettingsStore& prefs = Prefs(engine());
    // Stays 0 when the car or its handler no longer exists after the delay.
    float score = 0.0f;
    if (player)
        if (auto* handler = player->getComponent<BL_PlayerHandler>()) score = handler->score;
    prefs.setInt(BestScoreKey(mode), storedScore(score));
    ++totalPlayedCount;
    prefs.setInt("TotalPlayedCount", totalPlayedCount);
}

void BL_GamePlayHandler::Paused() {
    // One call serves both buttons by flipping the flag, so a second call undoes the first. The
    // flag changes before the event goes out, and listeners can already read the new state.
    paused = !paused;
    if (paused)
        OnPaused.raise();
    else
        OnResumed.raise();
}

// Loads the current scene again by its build index, so a restart passes through awake() and reads
// the stored choices anew.
void BL_GamePlayHandler::RestartGame() { engine().loadScene(scene().buildIndex()); }

void BL_GamePlayHandler::MainMenu() { engine().loadScene(0); }

}  // namespace game
