// Whole-process measurement of the renderer: opens a window, runs a scene for a number
// of frames and reports frame times, draw calls and memory (the same JSON as the
// game's --stats). The race scene carries a full race interface on top (drawn like the
// game's, at the window's full resolution). Run one configuration per process so peak
// memory means something:
//
//   LP_NUM_THREADS=2 xvfb-run -s "-screen 0 1280x720x24" build/release/bench/render_bench
//     --scene race --quality medium --frames 600 --uncapped --stats out.json
//
// Flags: --scene showcase|race, --quality low|medium|high|0-5|preset name, --frames N,
// --size WxH, --fullscreen, --uncapped, --hidden, --screenshot FILE, --stats FILE,
// --no-lod (every car at its full detail, however far away), --no-hud, --fixed-step (every frame
// moves the game on by 1/60 s, so every run draws the same pictures: for comparing
// screenshots and processor time between builds).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RunLoop.h"
#include "engine/render/Quality.h"
// The scenes live with the renderer's tests until they move to content/.
#include "content/scenes/RaceSizedHud.h"
#include "content/scenes/ShowcaseScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"

int main(int argc, char** argv) {
    engine::platform::RunOptions run;
    run.frames = 600;
    std::string sceneName = "race";
    bool lods = true;
    bool hud = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "error: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") {
            sceneName = value();
        } else if (a == "--quality") {
            const std::string v = value();
            run.quality = engine::Quality::parseLevel(v);
            if (!run.quality) {
                std::fprintf(stderr, "error: --quality %s: use low, medium, high, 0-5 or a preset name\n", v.c_str());
                return 2;
            }
        } else if (a == "--frames") {
            run.frames = std::atoi(value().c_str());
        } else if (a == "--size") {
            std::string error;
            const auto size = engine::platform::parseWindowSize(value(), &error);
            if (!size) {
                std::fprintf(stderr, "error: --size %s\n", error.c_str());
                return 2;
            }
            run.window.size = *size;
        } else if (a == "--fullscreen") {
            run.window.fullscreen = true;
        } else if (a == "--uncapped") {
            run.window.uncapped = true;
        } else if (a == "--fixed-step") {
            run.fixedDelta = 1.0f / 60.0f;
        } else if (a == "--no-hud") {
            hud = false;
        } else if (a == "--no-lod") {
            lods = false;
        } else if (a == "--hidden") {
            run.window.hidden = true;
        } else if (a == "--screenshot") {
            run.screenshotPath = value();
        } else if (a == "--stats") {
            run.statsPath = value();
        } else {
            std::fprintf(stderr, "error: unknown flag %s\n", a.c_str());
            return 2;
        }
    }
    if (sceneName != "race" && sceneName != "showcase") {
        std::fprintf(stderr, "error: --scene %s: use showcase or race\n", sceneName.c_str());
        return 2;
    }

    engine::Engine engine;
    engine.registerScene(0, {sceneName, {[sceneName, lods, hud](engine::Scene& s) {
                                 const content::showcase::SceneSummary sum =
                                     sceneName == "race" ? content::showcase::buildRaceSizedScene(s) : content::showcase::buildShowcase(s);
                                 if (hud && sceneName == "race")
                                     std::printf("interface: %d graphics\n", content::showcase::addRaceSizedHud(s));
                                 if (!lods) {
                                     std::vector<engine::MeshRenderer*> all;
                                     s.findObjectsOfType(all, true);
                                     for (engine::MeshRenderer* r : all) r->lods.clear();
                                 }
                                 std::printf("scene %s: %d renderers, %d triangles, %d lights, %d particle systems\n",
                                             sceneName.c_str(), sum.renderers, sum.triangles, sum.lights,
                                             sum.particleSystems);
                             }}});
    engine.loadSceneNow(0);
    engine::ui::DrawList overlay;
    run.overlay = [&](int w, int h) -> const engine::ui::DrawList* {
        engine::ui::Canvas::buildAll(engine, w, h, overlay);
        return &overlay;
    };
    const engine::platform::RunResult r = engine::platform::runWindowed(engine, run);
    if (r.exitCode == 1) return 1;
    const auto& s = r.stats;
    std::printf("%s, %s: %d frames, %.1f fps, median %.2f ms, p99 %.2f ms, %.0f draw calls, %.0f triangles, "
                "peak %.0f MB, %.1f ms of processor time per frame, 3D at %.2f scale, first frame after %.2f s\n",
                s.quality.c_str(), s.renderer.c_str(), s.frames, s.fps, s.frameMsMedian, s.frameMsP99, s.drawCalls,
                s.triangles, s.peakRssMb, s.cpuMsPerFrame, s.renderScale, s.firstFrameSeconds);
    return r.exitCode;
}
