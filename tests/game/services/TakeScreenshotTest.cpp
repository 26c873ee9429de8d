/*
 * Presses F9 in a scene holding only the screenshot component and reads the requested file paths
 * back from the capture service, using a temporary folder that is emptied before and deleted after
 * the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"
#include "game/services/TakeScreenshot.h"

namespace {

namespace fs = std::filesystem;

struct Screenshots : ::testing::Test {
    Screenshots() {
        folder = fs::temp_directory_path() / ("brisklane-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Shots left by an earlier run would shift the numbers the test expects.
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.registerScene(0, {"Shots", {[this](engine::Scene& s) {
                                     s.createObject("Screenshots").addComponent<game::TakeScreenshot>().folder =
                                         folder.string();
                                 }}});
        engine.loadSceneNow(0);
    }
    ~Screenshots() override { fs::remove_all(folder); }

    // One frame with F9 pressed in it, then one with it released.
    void pressF9() {
        input.keyboardKey(engine::KeyCode::F9, true);
        input.beginFrame(kDt);
        engine.frame(kDt);
        // The release makes the next call a new press rather than one long hold.
        input.keyboardKey(engine::KeyCode::F9, false);
        input.beginFrame(kDt);
        engine.frame(kDt);
    }

    static constexpr float kDt = 1.0f / 60.0f;
    fs::path folder;
    engine::Engine engine;
    // Both references are initialised from engine, so they must stay declared after it.
    engine::Input& input = engine.service<engine::Input>();
    engine::platform::ScreenCapture& capture = engine.service<engine::platform::ScreenCapture>();
};

TEST_F(Screenshots, F9SkipsNumbersEarlierRunsTookAndCountsOnPerPress) {
    // These files appear after the scene has loaded but before its first frame, so numbers 1 and 2
    // are taken and the two presses get 3 and 4.
    for (const char* taken : {"screenshot1.png", "screenshot2.png"}) std::ofstream(folder / taken) << "png";
    engine.frame(kDt);
    EXPECT_FALSE(capture.pending()) << "nothing without the key";

    pressF9();
    pressF9();
    const std::vector<std::string> asked = capture.take();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (folder / "screenshot3.png").string());
    EXPECT_EQ(asked[1], (folder / "screenshot4.png").string());
}

}  // namespace
