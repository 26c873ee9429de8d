/*
 * Queues screenshot paths until they are drained; a default name is stamped with the local time of
 * the request, not of the writing.
 */
#include "engine/platform/ScreenCapture.h"

#include <ctime>

#include "engine/platform/Paths.h"

namespace engine::platform {

void ScreenCapture::request(std::string path) {
    if (path.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char name[64];
        std::strftime(name, sizeof name, "brisklane-%Y%m%d-%H%M%S.png", &local);
        path = Paths::fromEnvironment().screenshotsDir() + "/" + name;
    }
    requests_.push_back(std::move(path));
}

std::vector<std::string> ScreenCapture::take() {
    std::vector<std::string> out;
    // The swap empties requests_, so each request is handed out once.
    out.swap(requests_);
    return out;
}

}  // namespace engine::platform
