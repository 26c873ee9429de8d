/*
 * Translates the command line's window options into RunOptions, then connects the engine, input,
 * interface and sound through callbacks that runWindowed calls. Window events go into the input
 * model; at the start of a frame its pointers are passed to the interface, and the overlay
 * callback builds the interface's draw list and renders sound. The callbacks capture locals of
 * runInWindow by reference, so they are valid only until it returns.
 */
#include "app/WindowedRun.h"

#include <SDL.h>

#include <cstdio>

#include "app/CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Quality.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiInput.h"

namespace app {

int runInWindow(engine::Engine& engine, const Options& o) {
    engine::platform::RunOptions run;
    run.window.fullscreen = o.fullscreen;
    run.window.uncapped = o.uncapped;
    // An empty size leaves the window's own default in place; a bad one stops here, before
    // anything is opened.
    if (!o.size.empty()) {
        std::string error;
        auto size = engine::platform::parseWindowSize(o.size, &error);
        if (!size) {
            std::fprintf(stderr, "error: --size %s: %s\n", o.size.c_str(), error.c_str());
            return 3;
        }
        run.window.size = *size;
    }
    if (!o.quality.empty()) {
        run.quality = engine::Quality::parseLevel(o.quality);
        if (!run.quality) {
            std::fprintf(stderr, "error: --quality %s: use low, medium, high, a preset name or 0-5\n", o.quality.c_str());
            return 3;
        }
    }
    run.frames = o.windowFrames;
    run.screenshotPath = o.screenshotPath;
    run.statsPath = o.statsPath;

    engine::Input& input = engine.service<engine::Input>();
    engine::SdlInput sdlInput(input);
    engine::OpenAlOutput sound;  // no device: one log line, then silent
    engine::ui::DrawList overlay;

    // Pointers reach the interface once per frame, from the input model's state.
    auto previousFrameBegin = engine.onFrameBegin;
    // The order matters: the input model starts its frame first, its pointers are then read and
    // passed on, and the interface refreshes once it has them all. A handler that was already
    // installed still runs, last, so it sees this frame's input.
    engine.onFrameBegin = [&] {
        input.beginFrame(engine.time().unscaledDeltaTime());
        engine::ui::UiInput& ui = engine::ui::UiInput::of(engine);
        for (const auto& p : input.pointers()) {
            switch (p.phase) {
                case engine::PointerPhase::Began: ui.pointerDown(p.id, p.position); break;
                case engine::PointerPhase::Moved: ui.pointerMove(p.id, p.position); break;
                case engine::PointerPhase::Ended: ui.pointerUp(p.id, p.position); break;
                case engine::PointerPhase::Canceled: ui.pointerCancel(p.id); break;
                default: break;
            }
        }
        ui.refresh();
        if (previousFrameBegin) previousFrameBegin();
    };
    // Returns a pointer to the one overlay list that is reused from call to call, so the list must
    // outlive the loop. Sound is rendered here as well, and so advances once per overlay call.
    run.overlay = [&](int w, int h) -> const engine::ui::DrawList* {
        engine::ui::Canvas::buildAll(engine, w, h, overlay);
        sound.render(engine.service<engine::AudioSystem>(), engine.time().unscaledDeltaTime());
        return &overlay;
    };
    run.onOpen = [&](engine::platform::Window& window, engine::Renderer&) {
        // Gives the input its first window size and scale; the onResized handler below keeps them
        // current.
        sdlInput.setWindowSize(window.size().width, window.size().height, window.pixelScale());
        sdlInput.openAccelerometers();
        window.addEventListener([&](const SDL_Event& e) { sdlInput.handle(e); });
        window.onMinimized.subscribe([&] { sound.setSuspended(true); });
        window.onRestored.subscribe([&] { sound.setSuspended(false); });
        // The game hears of focus changes through the engine (a race pauses itself).
        window.onFocusLost.subscribe([&] { engine.applicationFocus.raise(false); });
        // Minimizing can also take the focus away, so listeners may hear false twice in a row, and
        // likewise true when the window comes back. They must accept repeats.
        window.onMinimized.subscribe([&] { engine.applicationFocus.raise(false); });
        window.onFocusGained.subscribe([&] { engine.applicationFocus.raise(true); });
        window.onRestored.subscribe([&] { engine.applicationFocus.raise(true); });
        window.onResized.subscribe([&](int, int) {
            sdlInput.setWindowSize(window.size().width, window.size().height, window.pixelScale());
        });
    };

    engine::platform::RunResult result = engine::platform::runWindowed(engine, run);
    // The engine belongs to the caller and outlives this call, while the handler installed above
    // refers to locals that are about to go. Left in place, it would use dead objects on the next
    // frame.
    engine.onFrameBegin = previousFrameBegin;
    if (result.exitCode == 1)
        std::fprintf(stderr, "error: no display to open a window on (%s); run with --headless\n", result.error.c_str());
    else if (result.exitCode != 0)
        std::fprintf(stderr, "error: %s\n", result.error.c_str());
    return result.exitCode;
}

}  // namespace app
