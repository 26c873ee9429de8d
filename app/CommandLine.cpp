#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

ParseResult parseCommandLine(int argc, char** argv) {
    Options o;
    CLI::App cli{"Brisklane: a highway traffic racer.", "brisklane"};
    cli.set_version_flag("--version", std::string("brisklane ") + BRISKLANE_VERSION);
    cli.add_option("--settings", o.settingsPath,
                   "Settings store file (default: $BRISKLANE_SETTINGS, else the XDG data directory)");
    cli.add_option("--log", o.logFile, "Also append log lines to this file");
    cli.add_option("--scene", o.scene, "Scene to start in: 0 main menu, 1 race (day), 2 renderer showcase")
        ->check(CLI::NonNegativeNumber);
    CLI::Option* frames =
        cli.add_option("--frames", o.frames, "Frames to run before exiting (headless default 3600; in a window: until closed)")
            ->check(CLI::Range(1, 10000000));
    cli.add_option("--frame-delta", o.frameDelta, "Seconds per frame of a headless run")
        ->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--seed", o.seed, "Seed of the game's random source (runs with the same seed repeat exactly)");
    cli.add_flag("--headless", o.headless, "Run without a window or sound, as fast as the CPU allows");
    bool windowed = false;
    CLI::Option* windowedFlag = cli.add_flag("--windowed", windowed, "Open in a window (the default)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open fullscreen")->excludes(windowedFlag);
    cli.add_option("--size", o.size, "Window size in pixels, WxH (the first window fits the display)");
    cli.add_option("--quality", o.quality, "Graphics quality: low, medium, high, a preset name or 0-5");
    cli.add_option("--screenshot", o.screenshotPath, "Write the last frame as PNG to this file");
    cli.add_option("--stats", o.statsPath, "Write frame statistics as JSON to this file");
    cli.add_flag("--uncapped", o.uncapped, "No vsync and no frame limit (for measuring)");

    CLI::App* drive = cli.add_subcommand("drive-test", "Drive a catalogue car on a flat test track and print a JSON report");
    drive->add_option("--car", o.driveCar, "Catalogue index of the car")->check(CLI::NonNegativeNumber);
    drive->add_option("--test", o.driveTestName, "accel, topspeed, brake, lanechange or skidpad")
        ->check(CLI::IsMember({"accel", "topspeed", "brake", "lanechange", "skidpad"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, cli.exit(e)};
    }
    o.driveTest = drive->parsed();
    if (frames->count() > 0) o.windowFrames = o.frames;
    return {o, 0};
}

}  // namespace app
