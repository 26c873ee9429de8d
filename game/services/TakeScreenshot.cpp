/*
 * On F9, picks an unused numbered file name and hands it to the screen capture service.
 */
#include "game/services/TakeScreenshot.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ScreenCapture.h"

namespace game {

std::string TakeScreenshot::NextFileName() {
    if (folder.empty()) folder = engine::platform::Paths::fromEnvironment().screenshotsDir();
    std::string path;
    // With an error code, a failed lookup returns false instead of throwing, so the loop ends with
    // that name.
    std::error_code ec;
    do {
        // Counting up before the test makes the first name tried screenshot1.
        ++screenshotCount;
        path = folder + "/screenshot" + std::to_string(screenshotCount) + ".png";
    } while (std::filesystem::exists(path, ec));
    return path;
}

void TakeScreenshot::update() {
    const engine::Input* input = engine().findService<engine::Input>();
    if (!input || !input->getKeyDown("f9")) return;
    engine().service<engine::platform::ScreenCapture>().request(NextFileName());
}

}  // namespace game
