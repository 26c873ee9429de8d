#include "engine/platform/RunLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"

namespace engine::platform {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

RunResult runWindowed(Engine& engine, const RunOptions& options) {
    RunResult result;
    std::unique_ptr<Window> window = Window::open(options.window, &result.error);
    if (!window) {
        result.exitCode = 1;
        return result;
    }
    std::string why;
    std::unique_ptr<Renderer> renderer = Renderer::create(&why);
    if (!renderer) {
        result.error = "cannot draw: " + why;
        log::error(result.error);
        result.exitCode = 1;
        return result;
    }
    Quality& quality = engine.service<Quality>();
    if (options.quality) quality.setLevel(*options.quality);
    if (options.onOpen) options.onOpen(*window, *renderer);
    log::info("window: " + std::to_string(window->drawableSize().width) + "x" +
              std::to_string(window->drawableSize().height) + " pixels, " + window->driver() + ", " +
              renderer->description() + ", quality " + quality.current().name +
              (window->vsync() ? ", vsync" : ", uncapped"));

    FrameStats stats;
    bool shotTaken = false, shotFailed = false;
    Clock::time_point last = Clock::now();
    Clock::time_point lastShown{};
    Clock::time_point firstShown{};
    double firstShownCpuMs = 0.0;
    bool shownAny = false;

    // A drawn frame is shown when the next one is about to be drawn rather than at once:
    // the renderer has handed it to the driver, and a software rasteriser (whose threads
    // draw only what has been handed over) draws it while this thread runs the next
    // frame's game update, instead of the two waiting for each other.
    bool waiting = false;
    auto present = [&] {
        window->swap();
        waiting = false;
        const Clock::time_point shown = Clock::now();
        if (!shownAny) {
            stats.firstFrame(seconds(shown - processStart()));
            firstShown = shown;
            firstShownCpuMs = processCpuMs();
            shownAny = true;
        } else {
            const FrameCounters& c = renderer->lastFrame();
            const double frameMs = seconds(shown - lastShown) * 1000.0;
            stats.addFrame(frameMs, c.drawCalls, c.triangles, c.renderScale);
            // A run that ends in a screenshot keeps the full scale: the same picture every time.
            if (options.screenshotPath.empty()) renderer->frameTook(frameMs);
        }
        lastShown = shown;
    };

    bool drew = false;
    auto draw = [&] {
        const WindowSize d = window->drawableSize();
        // The interface is built while the previous frame may still be being drawn.
        renderer->setOverlay(options.overlay ? options.overlay(d.width, d.height) : nullptr);
        if (waiting) present();
        renderer->render(engine, d.width, d.height);
        drew = true;
    };
    std::function<void()> previousRender = engine.onRender;
    engine.onRender = [&] {
        if (previousRender) previousRender();
        if (!window->minimized()) draw();
    };

    ScreenCapture& captures = engine.service<ScreenCapture>();
    auto writeShot = [&](const std::string& path) {
        std::string error;
        if (writePng(path, renderer->capture(), &error)) {
            log::info("screenshot: " + path);
            captures.captured.raise(path);
            return true;
        }
        log::error("screenshot: " + error);
        captures.failed.raise(error);
        return false;
    };

    while (window->pollEvents()) {
        const Clock::time_point now = Clock::now();
        const float dt = options.fixedDelta > 0.0f ? options.fixedDelta : static_cast<float>(seconds(now - last));
        last = now;
        drew = false;
        engine.frame(dt);
        ++result.frames;
        const bool lastFrame = options.frames > 0 && result.frames >= options.frames;
        if (drew) {
            // Read back before it is shown: the picture is still in the back buffer.
            for (const std::string& path : captures.take()) writeShot(path);
            if (lastFrame && !options.screenshotPath.empty()) {
                shotTaken = true;
                shotFailed = !writeShot(options.screenshotPath);
            }
            waiting = true;
            // The first picture is shown at once (firstFrameSeconds measures it), the last too.
            if (!shownAny || lastFrame) present();
        } else {
            if (waiting) present();
            SDL_Delay(10);  // minimised: keep the game going without spinning
        }
        if (lastFrame) break;
    }
    // Closed before the last frame was captured: draw the final state once more for it.
    if (!options.screenshotPath.empty() && !shotTaken) {
        draw();
        shotFailed = !writeShot(options.screenshotPath);
    }
    engine.onRender = previousRender;

    if (shownAny) stats.cpuTime(processCpuMs() - firstShownCpuMs);
    result.stats = stats.summary(renderer->description(), quality.current().name,
                                 shownAny ? seconds(lastShown - firstShown) : 0.0);
    log::info("ran " + std::to_string(result.frames) + " frames: median " + fixed(result.stats.frameMsMedian, 2) +
              " ms, p99 " + fixed(result.stats.frameMsP99, 2) + " ms, " + fixed(result.stats.drawCalls, 0) +
              " draw calls, " + fixed(result.stats.triangles, 0) + " triangles, peak " +
              fixed(result.stats.peakRssMb, 0) + " MB");
    if (shotFailed) {
        result.exitCode = 2;
        result.error = "the screenshot could not be written";
    }
    if (!options.statsPath.empty()) {
        std::string error;
        if (!FrameStats::writeJson(options.statsPath, result.stats, &error)) {
            log::error("stats: " + error);
            result.exitCode = 2;
            result.error = error;
        }
    }
    return result;
}

}  // namespace engine::platform
