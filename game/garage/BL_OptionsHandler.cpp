#include "game/garage/BL_OptionsHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"

namespace game {

void BL_OptionsHandler::onEnable() {
    paused_ = {BL_GamePlayHandler::OnPaused, [this] { onPaused(); }};
    resumed_ = {BL_GamePlayHandler::OnResumed, [this] { onResumed(); }};
    focus_ = {engine().applicationFocus, [this](bool focused) { onApplicationFocus(focused); }};
}

void BL_OptionsHandler::onDisable() {
    paused_.reset();
    resumed_.reset();
    focus_.reset();
}

void BL_OptionsHandler::showPanels(bool shown) {
    if (auto* menu = pausedMenu.get()) menu->setActive(shown);
    if (auto* buttons = pausedButtons.get()) buttons->setActive(shown);
}

void BL_OptionsHandler::onPaused() {
    showPanels(true);
    engine().service<engine::AudioSystem>().setPaused(true);
    engine().time().setTimeScale(0.0f);
}

void BL_OptionsHandler::onResumed() {
    showPanels(false);
    engine().service<engine::AudioSystem>().setPaused(false);
    engine().time().setTimeScale(1.0f);
}

void BL_OptionsHandler::onApplicationFocus(bool focused) {
    // Coming back leaves the game paused: the player resumes when ready.
    if (focused) return;
    BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    if (!race || race->paused) return;
    // A finished run is already frozen under its results; pausing it would let the
    // resume button start time again behind them.
    if (race->player)
        if (const auto* player = race->player->getComponent<BL_PlayerHandler>(); player && player->gameOver) return;
    race->Paused();
}

void BL_OptionsHandler::ResumeGame() {
    if (BL_GamePlayHandler* race = BL_GamePlayHandler::Instance()) race->Paused();
}

void BL_OptionsHandler::RestartGame() {
    if (BL_GamePlayHandler* race = BL_GamePlayHandler::Instance()) race->RestartGame();
}

void BL_OptionsHandler::MainMenu() {
    if (BL_GamePlayHandler* race = BL_GamePlayHandler::Instance()) race->MainMenu();
}

void BL_OptionsHandler::OptionsMenu(bool open) {
    if (auto* menu = optionsMenu.get()) menu->setActive(open);
}

void BL_OptionsHandler::ChangeCamera() {
    // The race camera's object is the main camera; until it carries a camera component
    // it is known by its scene name.
    engine::SceneObject* target = nullptr;
    if (engine::Camera* camera = engine::Camera::main(engine())) target = &camera->object();
    if (!target) target = scene().find(kMainCameraName);
    if (target) target->sendMessage(kChangeCameraMessage);
}

}  // namespace game
