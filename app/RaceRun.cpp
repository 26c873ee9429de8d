#include "app/RaceRun.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/autopilot/Autopilot.h"

namespace app {
namespace {

using game::BL_GamePlayHandler;
using game::BL_PlayerHandler;

const char* modeName(BL_GamePlayHandler::Mode m) {
    switch (m) {
        case BL_GamePlayHandler::Mode::OneWay: return "oneway";
        case BL_GamePlayHandler::Mode::TwoWay: return "twoway";
        case BL_GamePlayHandler::Mode::TimeAttack: return "timeattack";
        case BL_GamePlayHandler::Mode::Bomb: return "bomb";
    }
    return "oneway";
}

// How the run ended, from the player's tallies once it is over.
const char* endReason(const BL_GamePlayHandler& race, const BL_PlayerHandler* player) {
    if (!player || !player->gameOver) return "running";
    if (race.mode == BL_GamePlayHandler::Mode::TimeAttack && player->timeLeft <= 0.0f) return "time";
    if (race.mode == BL_GamePlayHandler::Mode::Bomb && player->bombHealth <= 0.0f) return "bomb";
    return "crash";
}

nlohmann::ordered_json storedValues(const engine::SettingsStore& store) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store.entries())
        std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return out;
}

// Gives the player's car the autopilot once the race has created it (control is held
// for the start delay, so nothing is lost by fitting it after the first frame).
void fitAutopilot(const Options& o) {
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    if (!race || !race->player || race->player->getComponent<game::Autopilot>()) return;
    auto& pilot = race->player->addComponent<game::Autopilot>();
    pilot.skill = o.autopilotSkill;
    pilot.cruiseKmh = o.autopilotCruiseKmh;
    pilot.seed = o.seed;
}

}  // namespace

int runHeadlessRace(engine::Engine& engine, const Options& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    double endedAt = -1.0;
    engine::Subscription<BL_PlayerHandler*> died(BL_PlayerHandler::OnPlayerDied, [&](BL_PlayerHandler*) {
        if (endedAt < 0.0) endedAt = engine.time().timeSinceLevelLoad();
    });

    // The scene was loaded by the caller; the loop runs at a fixed frame delta.
    const double limit = o.raceSeconds > 0.0f ? o.raceSeconds : kUnboundedRaceSeconds;
    long frames = 0;
    bool finished = false;
    while (!finished) {
        engine.frame(o.frameDelta);
        ++frames;
        if (o.autopilot) fitAutopilot(o);
        const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
        if (endedAt >= 0.0) {
            // The game-over sequence has finished once the game is frozen (its last step).
            finished = engine.time().timeScale() == 0.0f;
        } else {
            finished = engine.time().timeSinceLevelLoad() >= limit - 1e-9;
        }
        if (!race) finished = true;
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    const BL_PlayerHandler* player =
        race && race->player ? race->player->getComponent<BL_PlayerHandler>() : nullptr;
    nlohmann::ordered_json report;
    report["mode"] = race ? modeName(race->mode) : "none";
    report["scene"] = engine.scene().name();
    report["car"] = race ? race->selectedCarIndex : -1;
    report["seed"] = o.seed;
    report["simulatedSeconds"] = endedAt >= 0.0 ? endedAt : engine.time().timeSinceLevelLoad();
    report["wallSeconds"] = wallSeconds;
    report["frames"] = frames;
    report["ended"] = race ? endReason(*race, player) : "running";
    if (player) {
        report["score"] = player->score;
        report["distance"] = player->distance;
        report["nearMisses"] = player->nearMisses;
        report["maxCombo"] = player->maxCombo;
        report["highSpeedTotal"] = player->highSpeedTotal;
        report["opposideDirectionTotal"] = player->opposideDirectionTotal;
        report["timeLeft"] = player->timeLeft;
        report["bombHealth"] = player->bombHealth;
    }
    report["trafficVehicles"] = 0;
    if (const auto* store = engine.findService<engine::SettingsStore>()) report["stored"] = storedValues(*store);

    const std::string text = report.dump(2) + "\n";
    if (o.reportPath.empty() || o.reportPath == "-") {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream out(o.reportPath, std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "error: --report %s: cannot write the report\n", o.reportPath.c_str());
        return 2;
    }
    std::printf("report: %s\n", o.reportPath.c_str());
    return 0;
}

}  // namespace app
