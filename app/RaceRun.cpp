#include "app/RaceRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/hud/BL_GameOverPanel.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/autopilot/Autopilot.h"
#include "game/race/traffic/BL_TrafficPooling.h"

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

// Rescales the traffic mix to `total` vehicles, keeping each kind's share (largest
// remainders first, so the sum is exact). Runs before the pool's first frame creates them.
void resizeTraffic(int total) {
    game::BL_TrafficPooling* pool = game::BL_TrafficPooling::Instance();
    if (!pool || total < 0) return;
    int authored = 0;
    for (const auto& entry : pool->trafficCars) authored += std::max(entry.frequence, 0);
    if (authored == 0) return;
    std::vector<std::pair<double, size_t>> remainders;
    int given = 0;
    for (size_t i = 0; i < pool->trafficCars.size(); ++i) {
        const double exact = static_cast<double>(total) * std::max(pool->trafficCars[i].frequence, 0) / authored;
        pool->trafficCars[i].frequence = static_cast<int>(exact);
        given += pool->trafficCars[i].frequence;
        remainders.emplace_back(exact - std::floor(exact), i);
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t k = 0; given < total && k < remainders.size(); ++k, ++given) ++pool->trafficCars[remainders[k].second].frequence;
}

// One run of a headless session: how it ended and what the scene held meanwhile.
struct RunRecord {
    double endedAt = -1.0;  // game time since the scene loaded; < 0 while running
    bool frozen = false;    // the game-over sequence has frozen the game
    size_t minObjects = SIZE_MAX;
    size_t maxObjects = 0;
    double nextSample = 60.0;  // the object count is sampled once a minute has passed
};

nlohmann::ordered_json playerTallies(const BL_PlayerHandler& player) {
    nlohmann::ordered_json out;
    out["score"] = player.score;
    out["distance"] = player.distance;
    out["nearMisses"] = player.nearMisses;
    out["maxCombo"] = player.maxCombo;
    out["highSpeedTotal"] = player.highSpeedTotal;
    out["opposideDirectionTotal"] = player.opposideDirectionTotal;
    out["timeLeft"] = player.timeLeft;
    out["bombHealth"] = player.bombHealth;
    return out;
}

}  // namespace

int runHeadlessRace(engine::Engine& engine, const Options& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<RunRecord> runs(1);
    nlohmann::ordered_json finishedRuns = nlohmann::ordered_json::array();
    engine::Subscription<BL_PlayerHandler*> died(BL_PlayerHandler::OnPlayerDied, [&](BL_PlayerHandler*) {
        if (runs.back().endedAt < 0.0) runs.back().endedAt = engine.time().timeSinceLevelLoad();
    });
    // The sequence's last step raises the pause (the pause menu freezes the game on it).
    engine::Subscription<> paused(BL_GamePlayHandler::OnPaused, [&] {
        if (runs.back().endedAt >= 0.0) runs.back().frozen = true;
    });

    // The scene was loaded by the caller; the loop runs at a fixed frame delta. With
    // --restart a finished run is restarted as the results panel's button does, until
    // the game time is used up.
    const double limit = o.raceSeconds > 0.0f ? o.raceSeconds : kUnboundedRaceSeconds;
    const double startedAt = engine.time().time();
    if (o.traffic) resizeTraffic(*o.traffic);
    long frames = 0;
    bool finished = false;
    // A restarted race is resized as soon as it has loaded, before its pool's first frame.
    engine::Subscription<int> loaded(engine.sceneLoaded, [&](int) {
        if (o.traffic) resizeTraffic(*o.traffic);
    });
    while (!finished) {
        engine.frame(o.frameDelta);
        ++frames;
        if (o.autopilot) fitAutopilot(o);
        BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
        if (!race) break;

        RunRecord& run = runs.back();
        const double sinceLoad = engine.time().timeSinceLevelLoad();
        if (run.endedAt < 0.0 && sinceLoad >= run.nextSample) {
            run.minObjects = std::min(run.minObjects, engine.scene().objectCount());
            run.maxObjects = std::max(run.maxObjects, engine.scene().objectCount());
            run.nextSample += 10.0;
        }
        const bool outOfTime = engine.time().time() - startedAt >= limit - 1e-9;
        // The game-over sequence ends with the freeze and the results panel's payout.
        bool sequenceDone = false;
        if (run.frozen) {
            const auto* results = engine.scene().findObjectOfType<game::BL_GameOverPanel>(true);
            sequenceDone = !results || results->paid();
        }
        if (sequenceDone && o.restart && !outOfTime) {
            const BL_PlayerHandler* player = race->player ? race->player->getComponent<BL_PlayerHandler>() : nullptr;
            nlohmann::ordered_json r;
            r["ended"] = endReason(*race, player);
            r["simulatedSeconds"] = run.endedAt;
            if (player) r.update(playerTallies(*player));
            finishedRuns.push_back(r);
            runs.emplace_back();
            race->RestartGame();
            continue;
        }
        finished = sequenceDone || (run.endedAt < 0.0 && outOfTime) || (o.restart && outOfTime);
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    const BL_PlayerHandler* player =
        race && race->player ? race->player->getComponent<BL_PlayerHandler>() : nullptr;
    const RunRecord& last = runs.back();
    nlohmann::ordered_json report;
    report["mode"] = race ? modeName(race->mode) : "none";
    report["scene"] = engine.scene().name();
    report["car"] = race ? race->selectedCarIndex : -1;
    report["seed"] = o.seed;
    report["simulatedSeconds"] = last.endedAt >= 0.0 ? last.endedAt : engine.time().timeSinceLevelLoad();
    report["wallSeconds"] = wallSeconds;
    report["frames"] = frames;
    report["ended"] = race ? endReason(*race, player) : "running";
    if (player) report.update(playerTallies(*player));
    const game::BL_TrafficPooling* pool = game::BL_TrafficPooling::Instance();
    report["trafficVehicles"] = pool ? static_cast<int>(pool->_trafficCars.size()) : 0;
    if (o.restart) {
        report["totalSimulatedSeconds"] = engine.time().time() - startedAt;
        report["earlierRuns"] = finishedRuns;
    }
    // Scene objects once the first minute of each run has passed: a steady race neither
    // gains nor loses objects, beyond the few one-shot sounds (a gear change, a near miss)
    // that remove themselves once played.
    constexpr size_t kTransientObjects = 4;
    bool steady = true;
    nlohmann::ordered_json counts = nlohmann::ordered_json::array();
    for (const RunRecord& r : runs) {
        if (r.maxObjects == 0) continue;
        counts.push_back({{"min", r.minObjects}, {"max", r.maxObjects}});
        steady = steady && r.maxObjects - r.minObjects <= kTransientObjects;
    }
    report["sceneObjectsAfterFirstMinute"] = counts;
    if (const auto* store = engine.findService<engine::SettingsStore>()) report["stored"] = storedValues(*store);

    const std::string text = report.dump(2) + "\n";
    if (o.reportPath.empty() || o.reportPath == "-") {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream out(o.reportPath, std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "error: --report %s: cannot write the report\n", o.reportPath.c_str());
            return 2;
        }
        std::printf("report: %s\n", o.reportPath.c_str());
    }
    if (o.requireSteadyObjects && !steady) {
        std::fprintf(stderr, "error: the number of scene objects changed after the first minute of a run\n");
        return 3;
    }
    return 0;
}

}  // namespace app
