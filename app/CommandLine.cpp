/*
 * Declares the options with CLI11, which writes parsed values straight into one Options value,
 * then fills the fields that need more than that. Scene and mode arrive as text: validators run
 * sceneIndex and modeIndex during the parse, and the same functions convert the text afterwards,
 * so text that passed its check also converts. An early stop, from --help to a bad value, returns
 * a ParseResult without options.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "content/Content.h"

namespace app {
namespace {

// The whole string must be a decimal int: "12" gives 12 and "-3" gives -3, while "12x" stops
// before the end and yields nothing. Empty text, a leading space or plus sign, and a number too
// big for int fail too.
std::optional<int> number(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// Names match exactly, in lower case, before the text is tried as a number. A number has no upper
// limit here, so "12" returns 12; main then asks the engine whether that scene exists.
std::optional<int> sceneIndex(const std::string& s) {
    if (s == "menu") return content::kMainMenuScene;
    if (s == "day") return content::kRaceDayScene;
    if (s == "night") return content::kRaceNightScene;
    if (s == "rain") return content::kRaceRainScene;
    if (s == "snow") return content::kRaceSnowScene;
    if (s == "showcase") return content::kShowcaseScene;
    auto n = number(s);
    if (n && *n >= 0) return n;
    return std::nullopt;
}

// Unlike a scene number, a mode number is bounded at both ends: "3" is accepted, "4" and "-1" give
// nothing.
std::optional<int> modeIndex(const std::string& s) {
    if (s == "oneway") return 0;
    if (s == "twoway") return 1;
    if (s == "timeattack") return 2;
    if (s == "bomb") return 3;
    auto n = number(s);
    if (n && *n >= 0 && *n <= 3) return n;
    return std::nullopt;
}

ParseResult parseCommandLine(int argc, char** argv) {
    Options o;
    CLI::App cli{"Brisklane: a highway traffic racer.", "brisklane"};
    // Lets a subcommand hand options it does not know to the main parser, so that --headless may
    // follow race. Subcommands copy this setting when they are added, so it must come before
    // add_subcommand.
    cli.fallthrough();
    cli.set_version_flag("--version", std::string("brisklane ") + BRISKLANE_VERSION);
    cli.add_option("--settings", o.settingsPath,
                   "Settings store file (default: $BRISKLANE_SETTINGS, else the XDG data directory)");
    cli.add_option("--log", o.logFile, "Also append log lines to this file");
    std::string scene, mode;
    const auto sceneCheck = CLI::Validator(
        [](std::string& s) { return sceneIndex(s) ? std::string() : "use menu, day, night, rain, snow, showcase or 0-5"; },
        "SCENE");
    const auto modeCheck = CLI::Validator(
        [](std::string& s) { return modeIndex(s) ? std::string() : "use oneway, twoway, timeattack, bomb or 0-3"; },
        "MODE");
    cli.add_option("--scene", scene, "Scene to start in: menu, day, night, rain, snow, showcase, or its number")
        ->check(sceneCheck);
    cli.add_option("--mode", mode, "Race mode (stored as the selected mode): oneway, twoway, timeattack, bomb")
        ->check(modeCheck);
    cli.add_option("--car", o.car, "Catalogue index of the car (stored as the selected car)")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* frames =
        cli.add_option("--frames", o.frames, "Frames to run before exiting (headless default 3600; in a window: until closed)")
            ->check(CLI::Range(1, 10000000));
    cli.add_option("--frame-delta", o.frameDelta, "Seconds per frame of a headless run")
        ->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--seed", o.seed, "Seed of the game's random source (runs with the same seed repeat exactly)");
    cli.add_flag("--headless", o.headless, "Run without a window or sound, as fast as the CPU allows");
    // Exists so that --fullscreen can exclude it: giving both flags is a parse error.
    bool windowed = false;
    CLI::Option* windowedFlag = cli.add_flag("--windowed", windowed, "Open in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open fullscreen")->excludes(windowedFlag);
    // Size and quality stay text here; runInWindow parses them and reports a bad value, and a
    // headless run does not read them.
    cli.add_option("--size", o.size, "Window size in pixels, WxH (the first window fits the display)");
    cli.add_option("--quality", o.quality, "Graphics quality: low, medium, high, a preset name or 0-5");
    cli.add_option("--screenshot", o.screenshotPath, "Write the last frame as PNG to this file");
    cli.add_option("--stats", o.statsPath, "Write frame statistics as JSON to this file");
    cli.add_flag("--uncapped", o.uncapped, "No vsync and no frame limit (for measuring)");

    CLI::App* drive = cli.add_subcommand("drive-test", "Drive a catalogue car on a flat test track and print a JSON report");
    // After drive-test this --car takes the value, so it sets driveCar and leaves o.car empty.
    drive->add_option("--car", o.driveCar, "Catalogue index of the car")->check(CLI::NonNegativeNumber);
    drive->add_option("--test", o.driveTestName, "accel, topspeed, brake, lanechange or skidpad")
        ->check(CLI::IsMember({"accel", "topspeed", "brake", "lanechange", "skidpad"}));

    CLI::App* race = cli.add_subcommand(
        "race", "Run a race headlessly (as fast as the CPU allows) and write a JSON report; "
                "defaults: the day scene, car 0, seed 1, until the run ends");
    race->add_flag("--autopilot", o.autopilot, "Let the autopilot drive");
    race->add_option("--skill", o.autopilotSkill, "Autopilot skill, 0 to 1 (default 1)")->check(CLI::Range(0.0f, 1.0f));
    // Checks run only on values that are given, so the default 0 can lie outside the range and
    // still mean "not set". The same holds for --seconds.
    race->add_option("--cruise", o.autopilotCruiseKmh, "Autopilot cruising speed in km/h (default: its own choice)")
        ->check(CLI::Range(1.0f, 500.0f));
    race->add_option("--seconds", o.raceSeconds, "Game seconds to run (default: until the run ends)")
        ->check(CLI::Range(0.01f, 1.0e6f));
    race->add_option("--report", o.reportPath, "Write the JSON report here (default: standard output)");
    race->add_option("--traffic", o.traffic, "Traffic vehicles in the pool, the scene's mix rescaled (default: as authored)")
        ->check(CLI::Range(0, 5000));
    race->add_flag("--restart", o.restart, "Restart each finished run until --seconds of game time have passed");
    race->add_flag("--steady-objects", o.requireSteadyObjects,
                   "Fail (exit 3) if a run's number of scene objects drifts after its first minute "
                   "(by more than the few one-shot sounds that come and go)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive here as exceptions too; exit prints their text and returns
        // 0.
        return {std::nullopt, cli.exit(e)};
    }
    o.driveTest = drive->parsed();
    o.race = race->parsed();
    if (o.race && !o.headless) {
        std::cerr << "error: race: only headless runs are supported; add --headless\n";
        return {std::nullopt, 2};
    }
    if (!scene.empty()) o.scene = sceneIndex(scene);
    if (!mode.empty()) o.mode = modeIndex(mode);
    // o.frames is 3600 even without the flag, so an unconditional copy would close a window after
    // 3600 frames.
    if (frames->count() > 0) o.windowFrames = o.frames;
    return {o, 0};
}

}  // namespace app
