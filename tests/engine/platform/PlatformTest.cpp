// The platform layer's headless parts: file locations, window-size parsing, frame
// statistics, the crash handler, and opening a window where there is no display.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

namespace {

using engine::platform::Paths;

TEST(PlatformPaths, FollowTheXdgBaseDirectories) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string data, state;
    } cases[] = {
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/brisklane", "/home/ann/.local/state/brisklane"},
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}, {"XDG_STATE_HOME", "/state"}},
         "/data/brisklane",
         "/state/brisklane"},
        // Relative values are ignored.
        {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "./state"}},
         "/home/ann/.local/share/brisklane",
         "/home/ann/.local/state/brisklane"},
    };
    for (const Case& c : cases) {
        // The lookup follows getenv, with null for an unset variable, so the real environment
        // stays untouched. The returned pointer refers to a string inside c.env, which outlives
        // the call.
        const Paths p = Paths::resolve([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(p.dataDir, c.data);
        EXPECT_EQ(p.stateDir, c.state);
        EXPECT_EQ(p.screenshotsDir(), c.data + "/screenshots");
        EXPECT_EQ(p.logFile(), c.state + "/brisklane.log");
    }
    // Without $HOME the password database still names a home folder.
    const Paths p = Paths::resolve([](const char*) -> const char* { return nullptr; });
    // The home folder now depends on the machine running the test, so only an absolute path and
    // the fixed tail can be checked.
    EXPECT_EQ(p.dataDir.front(), '/');
    EXPECT_NE(p.dataDir.find("/.local/share/brisklane"), std::string::npos);

    const std::string dir = ::testing::TempDir() + "brisklane-paths/a/b";
    // Leftovers from an earlier run would let the next check pass without creating anything. After
    // this, ensureDirectory has to make all three missing levels itself.
    std::filesystem::remove_all(::testing::TempDir() + "brisklane-paths");
    EXPECT_TRUE(engine::platform::ensureDirectory(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::string error;
    // Folders cannot be created under /proc, even by root, which makes this failure dependable.
    EXPECT_FALSE(engine::platform::ensureDirectory("/proc/self/no/such", &error));
    EXPECT_NE(error.find("/proc/self/no/such"), std::string::npos);
}

TEST(WindowSizes, ParseWidthByHeightAndExplainWhatIsWrong) {
    using engine::platform::WindowSize;
    // The why field is a fragment that the error must contain, and it is unused for sizes that
    // parse. A missing side gives the format message, stray characters give the whole-number
    // message, and a number out of bounds, negative ones included, gives the range message.
    struct Case {
        const char* text;
        std::optional<WindowSize> size;
        const char* why;
    } cases[] = {
        {"1280x720", WindowSize{1280, 720}, ""},
        {"1920X1080", WindowSize{1920, 1080}, ""},
        {"64x64", WindowSize{64, 64}, ""},
        {"1280", std::nullopt, "expected WIDTHxHEIGHT"},
        {"x720", std::nullopt, "expected WIDTHxHEIGHT"},
        {"1280x", std::nullopt, "expected WIDTHxHEIGHT"},
        {"12a0x720", std::nullopt, "whole numbers"},
        {"1280x720x3", std::nullopt, "whole numbers"},
        {"-5x720", std::nullopt, "64..16384"},
        {"32x720", std::nullopt, "64..16384"},
        {"99999x720", std::nullopt, "64..16384"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::platform::parseWindowSize(c.text, &error), c.size) << c.text;
        if (!c.size) {
            EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
            EXPECT_NE(error.find(c.text), std::string::npos) << "names the value";
        }
    }
}

TEST(FrameStatistics, SummariseFrameTimesCountersAndMemoryAsJson) {
    engine::platform::FrameStats stats;
    stats.firstFrame(1.25);
    // 100 frames: 98 of 10 ms, one of 50 ms, one of 200 ms.
    for (int i = 0; i < 98; ++i) stats.addFrame(10.0, 20, 1000);
    stats.addFrame(50.0, 40, 3000);
    stats.addFrame(200.0, 40, 3000);
    stats.cpuTime(2500.0);
    // The quotes inside the renderer name are deliberate: unless toJson escapes them, the parse
    // below throws.
    const engine::platform::FrameSummary s = stats.summary("llvmpipe \"test\"", "Good");
    EXPECT_DOUBLE_EQ(s.cpuMsPerFrame, 25.0) << "processor time over the counted frames";
    EXPECT_EQ(s.frames, 100);
    EXPECT_DOUBLE_EQ(s.frameMsMedian, 10.0);
    EXPECT_DOUBLE_EQ(s.frameMsP99, 50.0) << "the 99th of 100 sorted frames";
    // The frame times add up to 98 * 10 + 50 + 200 = 1230 ms, so 100 frames take 1.23 s. Draw
    // calls average (98 * 20 + 2 * 40) / 100 = 20.4, and triangles (98 * 1000 + 2 * 3000) / 100 =
    // 1040.
    EXPECT_NEAR(s.fps, 100.0 / 1.23, 1e-9);
    EXPECT_NEAR(s.drawCalls, 20.4, 1e-9);
    EXPECT_NEAR(s.triangles, 1040.0, 1e-9);
    EXPECT_GT(s.peakRssMb, 1.0);
    // A third argument replaces the summed frame times as the divisor: 100 frames / 2 s = 50.
    EXPECT_EQ(stats.summary("r", "q", 2.0).fps, 50.0) << "over the wall time when given";

    const nlohmann::json j = nlohmann::json::parse(engine::platform::FrameStats::toJson(s));
    EXPECT_EQ(j["frames"], 100);
    EXPECT_DOUBLE_EQ(j["frameMsMedian"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(j["frameMsP99"].get<double>(), 50.0);
    EXPECT_DOUBLE_EQ(j["firstFrameSeconds"].get<double>(), 1.25);
    EXPECT_EQ(j["renderer"], "llvmpipe \"test\"");
    EXPECT_EQ(j["quality"], "Good");
    EXPECT_DOUBLE_EQ(j["cpuMsPerFrame"].get<double>(), 25.0);
    for (const char* key : {"fps", "drawCalls", "triangles", "peakRssMb"}) EXPECT_TRUE(j.contains(key)) << key;

    // With no frames the averages have nothing to divide by. A NaN or infinity written into the
    // text would not be valid JSON, so parsing it checks more than the frame count.
    const engine::platform::FrameSummary empty = engine::platform::FrameStats().summary("r", "q");
    EXPECT_EQ(empty.frames, 0);
    EXPECT_EQ(nlohmann::json::parse(engine::platform::FrameStats::toJson(empty))["frames"], 0);

    const std::string path = ::testing::TempDir() + "brisklane-stats/run.json";
    // Removing the whole folder means writeJson must create the parent directory as well as the
    // file.
    std::filesystem::remove_all(::testing::TempDir() + "brisklane-stats");
    // This is an ASSERT because parsing a file that was not written would throw and hide the real
    // cause.
    ASSERT_TRUE(engine::platform::FrameStats::writeJson(path, s));
    std::ifstream in(path);
    EXPECT_EQ(nlohmann::json::parse(in)["frames"], 100);
    std::string error;
    EXPECT_FALSE(engine::platform::FrameStats::writeJson("/proc/self/no/run.json", s, &error));
    EXPECT_FALSE(error.empty());
}

TEST(CrashHandler, WritesTheSignalAndABacktraceToTheLogAndDiesOfTheSignal) {
    // The threadsafe style runs the test binary again for the child, which repeats this test from
    // its start up to the death statement. The crash therefore happens in a fresh process, and the
    // child also removes the old log before installing its handler.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string log = ::testing::TempDir() + "brisklane-crash.log";
    std::filesystem::remove(log);
    // The child exits with 3 if the handler cannot be installed, so that failure is not mistaken
    // for the crash. KilledBySignal needs the process to really die of SIGSEGV; a handler that
    // wrote its log and then exited normally would fail here.
    EXPECT_EXIT(
        {
            if (!engine::platform::installCrashHandler(log)) std::_Exit(3);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // The parent reads the log only after the child has died, so whatever is found was written out
    // before the process ended.
    std::ifstream in(log);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    EXPECT_NE(text.find("fatal: signal 11 (SEGV); backtrace:"), std::string::npos) << text;
    EXPECT_NE(text.find("end of backtrace"), std::string::npos);
    // At least four newlines are needed, more than the header and the end marker would give by
    // themselves.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 3) << "some frames";

    std::string error;
    // This call runs in the test process itself, not in a child, and expects a refusal that names
    // the log path which cannot be opened.
    EXPECT_FALSE(engine::platform::installCrashHandler("/proc/self/no/crash.log", &error));
    EXPECT_NE(error.find("/proc/self/no/crash.log"), std::string::npos);
}

TEST(WindowWithoutDisplay, OpeningFailsWithOneClearMessageAndTheRunLoopRunsNothing) {
    // Expectations that fail inside the child would not be counted by the parent, so the child
    // folds its findings into one exit code. It is 0 only if open returned null with exactly one
    // logged error carrying the message, and runWindowed then gave exit code 1, no frames out of
    // the 3 asked for and a non-empty error. The changed environment variable ends with the child,
    // so other tests do not see it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so no video driver is up yet; a driver that does not exist
    // stands for a machine without a display.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
            engine::LogCapture log;
            std::string error;
            const bool refused = engine::platform::Window::open({}, &error) == nullptr;
            const bool clear = error.find("cannot open a window") != std::string::npos &&
                               log.count(engine::LogLevel::Error) == 1 && log.contains("cannot open a window");
            engine::Engine engine;
            engine::platform::RunOptions run;
            run.frames = 3;
            const engine::platform::RunResult r = engine::platform::runWindowed(engine, run);
            std::_Exit(refused && clear && r.exitCode == 1 && r.frames == 0 && !r.error.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
