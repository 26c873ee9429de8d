// The game executable: parses the command line, opens the player's settings store,
// registers the content and runs the loop.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "content/Content.h"
#include "content/drive/DriveTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const app::Options& opt = *parsed.options;

    if (!opt.logFile.empty() && !engine::log::setFile(opt.logFile)) {
        std::fprintf(stderr, "error: cannot open log file %s\n", opt.logFile.c_str());
        return 2;
    }

    if (opt.driveTest) {
        content::registerContent();
        content::drive::DriveReport report = content::drive::runDriveTest(opt.driveCar, opt.driveTestName);
        std::printf("%s\n", content::drive::toJson(report).c_str());
        return report.error.empty() ? 0 : 2;
    }

    engine::Engine engine;
    engine.random().seed(opt.seed);
    std::string storePath = opt.settingsPath.empty() ? engine::defaultSettingsPath() : opt.settingsPath;
    engine.setService(engine::SettingsStore::open(storePath));
    content::registerScenes(engine);
    if (!engine.hasScene(opt.scene)) {
        std::fprintf(stderr, "error: --scene %d: the build has scenes 0 to %d\n", opt.scene, engine.sceneCount() - 1);
        return 2;
    }

    std::printf("Brisklane %s: no window yet, running headlessly (scene %d, %d frames of %.4f s, seed %llu)\n",
                BRISKLANE_VERSION, opt.scene, opt.frames, static_cast<double>(opt.frameDelta),
                static_cast<unsigned long long>(opt.seed));
    std::printf("settings: %s\n", storePath.c_str());
    engine.loadSceneNow(opt.scene);
    engine.runFrames(opt.frames, opt.frameDelta);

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
    return 0;
}
