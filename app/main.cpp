// The game executable: parses the command line, opens the player's settings store and
// log, registers the content and runs the loop — in a window, or headlessly at a fixed
// frame delta as fast as the CPU allows.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/RaceRun.h"
#include "app/WindowedRun.h"
#include "content/Content.h"
#include "content/drive/DriveTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/Paths.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

// Where log lines go: --log, else the XDG state directory. Printed so players can find it.
void openLog(const app::Options& opt) {
    std::string path = opt.logFile;
    if (path.empty()) {
        engine::platform::Paths paths = engine::platform::Paths::fromEnvironment();
        if (engine::platform::ensureDirectory(paths.stateDir)) path = paths.logFile();
    }
    if (path.empty() || !engine::log::setFile(path)) {
        std::fprintf(stderr, "warning: cannot open the log file %s; logging to the terminal only\n", path.c_str());
        return;
    }
    std::printf("log: %s\n", path.c_str());
    engine::platform::installCrashHandler(path);
}

void printRaceSummary(const engine::Engine& engine) {
    std::printf("ran %.1f s of game time", engine.time().time());
    if (auto* race = game::BL_GamePlayHandler::Instance()) {
        std::printf(", race %s", race->gameStarted ? "started" : "not started");
        if (race->player) {
            if (auto* car = race->player->getComponent<game::VX_CarControllerV3>())
                std::printf(", %s at z %.1f m doing %.0f km/h", race->player->name().c_str(),
                            static_cast<double>(race->player->transform().position().z),
                            static_cast<double>(car->speed));
            if (auto* p = race->player->getComponent<game::BL_PlayerHandler>())
                std::printf(", score %.0f%s", static_cast<double>(p->score), p->gameOver ? ", game over" : "");
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const app::Options& opt = *parsed.options;

    if (opt.driveTest) {
        content::registerContent();
        content::drive::DriveReport report = content::drive::runDriveTest(opt.driveCar, opt.driveTestName);
        std::printf("%s\n", content::drive::toJson(report).c_str());
        return report.error.empty() ? 0 : 2;
    }

    openLog(opt);
    engine::Engine engine;
    engine.random().seed(opt.seed);
    std::string storePath = opt.settingsPath.empty() ? engine::defaultSettingsPath() : opt.settingsPath;
    engine::SettingsStore& prefs = engine.setService(engine::SettingsStore::open(storePath));
    content::registerScenes(engine);
    // The menu's choices, given on the command line, are stored as the menu stores them.
    if (opt.mode) prefs.setInt("SelectedModeIndex", *opt.mode);
    if (opt.car) prefs.setInt("SelectedPlayerCarIndex", *opt.car);

    // Until the menu exists, a window opens on the day race.
    int scene = opt.scene.value_or(content::kRaceDayScene);
    if (!engine.hasScene(scene)) {
        std::fprintf(stderr, "error: --scene %d: the build has scenes 0 to %d\n", scene, engine.sceneCount() - 1);
        return 2;
    }
    std::printf("Brisklane %s, scene %d, settings %s\n", BRISKLANE_VERSION, scene, storePath.c_str());
    engine.loadSceneNow(scene);

    if (!opt.headless) return app::runInWindow(engine, opt);
    if (opt.race) return app::runHeadlessRace(engine, opt);

    std::printf("headless: %d frames of %.4f s, seed %llu\n", opt.frames, static_cast<double>(opt.frameDelta),
                static_cast<unsigned long long>(opt.seed));
    engine.runFrames(opt.frames, opt.frameDelta);
    printRaceSummary(engine);
    return 0;
}
