#pragma once
// Where the game keeps its files, following the XDG base directories: data (settings,
// screenshots) under $XDG_DATA_HOME, default ~/.local/share; state (the log) under
// $XDG_STATE_HOME, default ~/.local/state. Relative values are ignored, as the XDG
// rules say. Without $HOME the password database names the home folder.
#include <functional>
#include <string>

namespace engine::platform {

struct Paths {
    std::string dataDir;   // <data>/brisklane
    std::string stateDir;  // <state>/brisklane

    std::string screenshotsDir() const { return dataDir + "/screenshots"; }
    std::string logFile() const { return stateDir + "/brisklane.log"; }

    static Paths fromEnvironment();
    // The same from any source of variables (null for unset), for tests.
    static Paths resolve(const std::function<const char*(const char*)>& getenv);
};

// mkdir -p. Returns false with the reason in `error`.
bool ensureDirectory(const std::string& path, std::string* error = nullptr);

}  // namespace engine::platform
