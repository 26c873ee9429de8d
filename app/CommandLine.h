#pragma once
// The game's command line. Parsing lives in one file so the parser's heavy header is
// compiled once.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// A headless race without --seconds runs until the run ends, but never past this much
// game time (a driver that never crashes must not hold a script forever).
inline constexpr double kUnboundedRaceSeconds = 3.0 * 3600.0;

struct Options {
    std::string settingsPath;  // empty: the player's default store
    std::string logFile;       // empty: stderr only
    std::optional<int> scene;  // build index to start in (default: the showcase in a window, the race headless)
    std::optional<int> mode;   // race mode index stored as the selected mode before the scene loads
    std::optional<int> car;    // catalogue index stored as the selected car before the scene loads
    int frames = 3600;         // frames to run headlessly
    float frameDelta = 1.0f / 60.0f;
    uint64_t seed = 1;
    bool headless = false;

    // Window and measuring.
    bool fullscreen = false;
    std::string size;     // "WxH"
    std::string quality;  // low|medium|high, a preset name or 0..5
    int windowFrames = 0;  // --frames in a window: stop after N frames (0: when closed)
    std::string screenshotPath;
    std::string statsPath;
    bool uncapped = false;

    // `brisklane drive-test --car N --test NAME`: a scripted drive, printed as JSON.
    bool driveTest = false;
    int driveCar = 0;
    std::string driveTestName = "accel";

    // `brisklane race --headless ...`: a race driven by the autopilot, reported as JSON.
    bool race = false;
    bool autopilot = false;
    float autopilotSkill = 1.0f;
    float autopilotCruiseKmh = 0.0f;  // 0: the autopilot's own choice
    float raceSeconds = 0.0f;         // 0: until the run ends
    std::string reportPath;           // empty or "-": standard output
    std::optional<int> traffic;       // traffic vehicles in the pool (default: the scene's mix)
    bool restart = false;             // restart finished runs until the game time is used up
    bool requireSteadyObjects = false;  // fail when a run's object count drifts after its first minute
};

// Build index of a scene given by name (menu, day, night, rain, snow, showcase) or number.
std::optional<int> sceneIndex(const std::string& nameOrIndex);
// Mode index of a mode name (oneway, twoway, timeattack, bomb) or number 0..3.
std::optional<int> modeIndex(const std::string& nameOrIndex);

// Parses argv. Returns the options, or the process exit code when the program should
// stop now (--help, --version: 0; a bad flag or value: non-zero, with the message printed).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};
ParseResult parseCommandLine(int argc, char** argv);

}  // namespace app
