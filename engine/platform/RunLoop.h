#pragma once
// The windowed main loop: opens the window and the renderer, then runs the engine's
// frames with the real frame time until the window closes (or for a set number of
// frames), drawing every camera and the interface after each frame's updates. While
// the window is minimised the game keeps running but nothing is drawn.
//
// For measuring runs it can write a PNG of the last frame (--screenshot) and the
// frame statistics as JSON (--stats, see FrameStats.h).
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/FrameStats.h"
#include "engine/platform/Window.h"

namespace engine {
class Engine;
class Renderer;
namespace ui {
struct DrawList;
}
}  // namespace engine

namespace engine::platform {

struct RunOptions {
    WindowOptions window;
    std::optional<int> quality;  // sets the Quality service's level before the first frame
    int frames = 0;              // stop after this many frames; 0: when the window closes
    // Each frame advances the game by this many seconds however long it took (0: by
    // the real time). Measuring runs use it so that every run draws the same frames.
    float fixedDelta = 0.0f;
    std::string screenshotPath;  // PNG of the last frame drawn
    std::string statsPath;       // frame statistics as JSON
    // The interface to draw on top of each frame, for a target of this many pixels
    // (called once per drawn frame after the game's updates; null: no interface).
    std::function<const ui::DrawList*(int width, int height)> overlay;
    // Called once the window and renderer exist, before the first frame: attach event
    // listeners (the input backend), subscribe to focus and minimise events.
    std::function<void(Window&, Renderer&)> onOpen;
};

struct RunResult {
    // 0: ran; 1: no window (see error; nothing ran); 2: ran, but the screenshot or the
    // statistics could not be written (see error).
    int exitCode = 0;
    std::string error;
    int frames = 0;  // frames run (drawn or not)
    FrameSummary stats;
};

RunResult runWindowed(Engine& engine, const RunOptions& options);

}  // namespace engine::platform
