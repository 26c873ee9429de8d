/*
 * Works out the game's data and state folders from environment variables and makes folders on
 * request; fromEnvironment only hands the process's getenv to resolve, which touches no folder
 * itself.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine::platform {
namespace {

std::string homeFolder(const std::function<const char*(const char*)>& getenv) {
    if (const char* h = getenv("HOME"); h && h[0] == '/') return h;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // The call also returns 0 when the user has no entry, leaving found null. pw_dir points into
    // buf, so the returned string copies it before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

}  // namespace

Paths Paths::resolve(const std::function<const char*(const char*)>& getenv) {
    auto base = [&](const char* var, const char* fallback) {
        // With XDG_DATA_HOME=data and HOME=/home/me, dataDir becomes
        // /home/me/.local/share/brisklane.
        if (const char* v = getenv(var); v && v[0] == '/') return std::string(v);
        return homeFolder(getenv) + fallback;
    };
    Paths p;
    p.dataDir = base("XDG_DATA_HOME", "/.local/share") + "/brisklane";
    p.stateDir = base("XDG_STATE_HOME", "/.local/state") + "/brisklane";
    return p;
}

Paths Paths::fromEnvironment() {
    return resolve([](const char* name) -> const char* { return std::getenv(name); });
}

bool ensureDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        if (error) *error = "cannot create folder " + path + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace engine::platform
