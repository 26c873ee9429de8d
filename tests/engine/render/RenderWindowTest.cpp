// The window and the windowed run loop (engine/platform). They open windows of their
// own with GL contexts, so they live with the picture tests and run in their
// environment (SDL_VIDEODRIVER=offscreen or Xvfb, ASAN_OPTIONS=detect_leaks=0).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "RenderFixture.h"

#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

using engine::platform::Window;
using engine::platform::WindowOptions;

WindowOptions hiddenSmall() {
    WindowOptions o;
    o.size = {320, 180};
    o.hidden = true;
    o.uncapped = true;
    return o;
}

// Skips the test where no window can be opened at all.
#define OPEN_OR_SKIP(window, options)                                                \
    std::string whyNot;                                                              \
    auto window = Window::open(options, &whyNot);                                   \
    if (!window) GTEST_SKIP() << whyNot

// Queues the event as SDL itself would, so it takes effect only at the next pollEvents(). The
// window ID says which window it is meant for, as several can be open in this process.
void pushWindowEvent(const Window& w, SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w.sdlWindow());
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

TEST(RenderWindow, WindowEventsBecomeEngineEventsAndListenersSeeEveryRawEvent) {
    OPEN_OR_SKIP(window, hiddenSmall());
    std::vector<std::string> seen;
    window->onFocusLost.subscribe([&] { seen.push_back("focus lost"); });
    window->onFocusGained.subscribe([&] { seen.push_back("focus gained"); });
    window->onMinimized.subscribe([&] { seen.push_back("minimised"); });
    window->onRestored.subscribe([&] { seen.push_back("restored"); });
    window->onQuit.subscribe([&] { seen.push_back("quit"); });
    int keys = 0;
    // The comparison adds 1 for a key press and 0 for anything else. The returned id is what
    // removes the listener later.
    const int listener = window->addEventListener([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });

    window->pollEvents();  // whatever the driver sent on opening
    // Opening may already have reported focus changes, so the record starts afresh here.
    seen.clear();
    pushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);  // no change: no second event
    pushWindowEvent(*window, SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    // True means no quit has been asked for; the quit event further down turns it to false.
    EXPECT_TRUE(window->pollEvents());
    EXPECT_FALSE(window->focused());
    EXPECT_TRUE(window->minimized());
    EXPECT_EQ(keys, 1);

    pushWindowEvent(*window, SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Removed after the window events are queued but before they are polled: the subscriptions
    // still hear them, while the key press pushed next reaches no listener and keys stays 1.
    window->removeEventListener(listener);
    SDL_PushEvent(&key);
    EXPECT_TRUE(window->pollEvents());
    EXPECT_EQ(keys, 1) << "removed listeners hear nothing";
    EXPECT_FALSE(window->minimized());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pollEvents());
    EXPECT_TRUE(window->quitRequested());
    // Focus was lost twice in the queue but appears once, and the rest follow in the order they
    // were pushed.
    EXPECT_EQ(seen, (std::vector<std::string>{"focus lost", "minimised", "restored", "focus gained", "quit"}));
}

TEST(RenderWindow, OpensWithAGlContextSizedInPixelsAndPoints) {
    OPEN_OR_SKIP(window, hiddenSmall());
    EXPECT_EQ(window->size(), (engine::platform::WindowSize{320, 180}));
    const auto d = window->drawableSize();
    // On a high-density display the drawable has more pixels than the window has points: 640
    // pixels for 320 points gives a scale of 2.
    EXPECT_GE(d.width, 320);
    EXPECT_NEAR(window->pixelScale(), static_cast<float>(d.width) / 320.0f, 1e-6f);
    std::string error;
    EXPECT_NE(engine::Renderer::create(&error), nullptr) << error;
}

TEST(RenderWindow, TheFirstWindowFitsTheDisplay) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    // Copied into a string before the subsystem is shut down, because the name SDL returns belongs
    // to the driver. Video is started here only to learn which driver is in use.
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "offscreen" || driver == "dummy") GTEST_SKIP() << "the " << driver << " driver has no screen to fit";
    WindowOptions o = hiddenSmall();
    // Far larger than a usual display, so the window has to be shrunk to pass.
    o.size = {16000, 9000};
    OPEN_OR_SKIP(window, o);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(window->size().width, usable.w);
    EXPECT_LE(window->size().height, usable.h);
}

// Counts its frames and asks for things on the frames given.
class Script : public engine::ComponentT<Script> {
public:
    std::function<void(int)> onFrame;
    int frames = 0;
    void update() override {
        // Counted before the call, so onFrame sees 1 on the first frame.
        ++frames;
        if (onFrame) onFrame(frames);
    }
};

struct RunFixture : ::testing::Test {
    RunFixture() {
        engine.registerScene(0, {"Run", {}});
        engine.loadSceneNow(0);
        engine.scene().createObject("Camera").addComponent<engine::Camera>();
        // The scene owns the component; this pointer is good for as long as the scene stays
        // loaded.
        script = &engine.scene().createObject("Script").addComponent<Script>();
        // One folder per test: ctest runs the tests of this fixture at the same time, and
        // each clears its folder first.
        dir = ::testing::TempDir() + "brisklane-run-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(dir);
        run.window = hiddenSmall();
        run.quality = 2;
    }
    void TearDown() override {
        // Give the picture tests their context back.
        if (auto* gl = rendertest::GlContext::get()) (void)gl;
    }
    engine::Engine engine;
    Script* script = nullptr;
    std::string dir;
    engine::platform::RunOptions run;
};

using RenderRunLoop = RunFixture;

TEST_F(RenderRunLoop, RunsTheFramesAskedForAndWritesTheLastPictureAndTheStatistics) {
    run.frames = 6;
    run.screenshotPath = dir + "last.png";
    run.statsPath = dir + "stats.json";
    int overlays = 0;
    engine::ui::DrawList list;
    // Called once for each drawn frame with the size to lay out for, so counting the calls counts
    // the pictures. The list it returns is declared outside, so it outlives the run.
    run.overlay = [&](int w, int h) {
        ++overlays;
        EXPECT_GE(w, 320);
        EXPECT_GE(h, 180);
        return &list;
    };
    bool opened = false;
    run.onOpen = [&](Window&, engine::Renderer&) { opened = true; };
    std::vector<std::string> captured;
    engine.service<engine::platform::ScreenCapture>().captured.subscribe([&](std::string p) { captured.push_back(p); });
    script->onFrame = [&](int n) {
        // Asked for during the update of frame 3, so this capture is reported before the one made
        // of the last frame.
        if (n == 3) engine.service<engine::platform::ScreenCapture>().request(dir + "third.png");
    };

    const engine::platform::RunResult r = engine::platform::runWindowed(engine, run);
    // Exit code 1 is taken as having no window or GL context to run with and skips the test; any
    // other non-zero code fails on the next line.
    if (r.exitCode == 1) GTEST_SKIP() << r.error;
    EXPECT_EQ(r.exitCode, 0) << r.error;
    EXPECT_TRUE(opened);
    EXPECT_EQ(script->frames, 6);
    EXPECT_EQ(overlays, 6);
    EXPECT_EQ(captured, (std::vector<std::string>{dir + "third.png", dir + "last.png"}));
    EXPECT_TRUE(std::filesystem::exists(dir + "third.png"));

    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info((dir + "last.png").c_str(), &w, &h, &n));
    // At least, not exactly, since the picture is in pixels and a high-density display has more of
    // them than the 320x180 points asked for.
    EXPECT_GE(w, 320);
    EXPECT_GE(h, 180);

    std::ifstream in(dir + "stats.json");
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frames"], 5) << "the first frame only counts towards firstFrameSeconds";
    for (const char* key : {"fps", "frameMsMedian", "frameMsP99", "drawCalls", "triangles", "peakRssMb",
                            "cpuMsPerFrame", "firstFrameSeconds"})
        EXPECT_GT(j.at(key).get<double>(), 0.0) << key;
    EXPECT_LE(j["frameMsMedian"].get<double>(), j["frameMsP99"].get<double>());
    // The name of level 2, which the fixture puts in the run options.
    EXPECT_EQ(j["quality"], "Simple");
    EXPECT_FALSE(j["renderer"].get<std::string>().empty());
}

TEST_F(RenderRunLoop, NothingIsDrawnWhileTheWindowIsMinimised) {
    run.frames = 8;
    Window* window = nullptr;
    run.onOpen = [&](Window& w, engine::Renderer&) {
        window = &w;
        // Queued before the first frame polls for events, so the run is minimised from frame 1 on.
        pushWindowEvent(w, SDL_WINDOWEVENT_MINIMIZED);
    };
    int overlays = 0;
    run.overlay = [&](int, int) {
        // Counts drawn frames only; returning null means there is no interface to draw.
        ++overlays;
        return nullptr;
    };
    script->onFrame = [&](int n) {
        // The pointer was set by onOpen, and the window is still open because this runs inside
        // runWindowed.
        if (n == 4) pushWindowEvent(*window, SDL_WINDOWEVENT_RESTORED);
    };
    const engine::platform::RunResult r = engine::platform::runWindowed(engine, run);
    if (r.exitCode == 1) GTEST_SKIP() << r.error;
    // Updates go on while minimised. If they stopped, frame 4 would never come to restore the
    // window.
    EXPECT_EQ(script->frames, 8) << "the game keeps running";
    // Restored during frame 4, seen at the start of frame 5: frames 5-8 are drawn.
    EXPECT_EQ(overlays, 4);
    // Of the four drawn frames, 5 to 8, the first is left out of the statistics as in the test
    // above, and the minimised ones are not counted either: 4 - 1 = 3.
    EXPECT_EQ(r.stats.frames, 3);
}

}  // namespace
