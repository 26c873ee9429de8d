#pragma once
// Screenshots on request: the game (a key, a button) asks for one, and the windowed
// run loop writes the next frame it draws as PNG. An engine service:
// engine.service<ScreenCapture>().request().
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine::platform {

class ScreenCapture {
public:
    // A PNG of the next frame drawn, at `path`; empty: a time-stamped file in the
    // screenshots folder (<data>/brisklane/screenshots/brisklane-YYYYMMDD-HHMMSS.png).
    void request(std::string path = {});
    bool pending() const { return !requests_.empty(); }
    // The requested paths (defaults filled in), emptying the list.
    std::vector<std::string> take();

    // Raised with the file written, or with the reason it could not be.
    Event<std::string> captured;
    Event<std::string> failed;

private:
    std::vector<std::string> requests_;
};

}  // namespace engine::platform
