// A whole race round through the windowed loop with the real renderer on Mesa's software
// rasteriser: the day race on a fresh settings store, driven by synthetic fingers on its
// HUD (gas held, a second finger steering), paused and resumed through the pause button
// and menu, ended, paid by the results panel and restarted from it. The frames drawn are
// read back: the pause menu's backdrop must darken the race, and the results panel must
// cover it. With BRISKLANE_WRITE_DOCS=1 the mid-race HUD, the pause menu and the results
// are also written to docs/ (hud-race.png, hud-pause.png, hud-results.png).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "FrameMeasures.h"
#include "RenderFixture.h"
#include "RoundScript.h"
#include "content/Content.h"
#include "content/hud/PanelWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Quality.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIController.h"
#include "game/garage/BL_OptionsHandler.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/BL_GameOverPanel.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

using engine::Handle;
using engine::SceneObject;
using game::BL_GamePlayHandler;
using rendertest::PixelRegion;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kStartingCurrency = 1000;
constexpr int kGasFinger = 0;
constexpr int kSteerFinger = 1;
constexpr int kTapFinger = 2;

// Screen pixels of an interface element as last laid out for the window.
PixelRegion screenRegion(const SceneObject& element) {
    const auto* rect = element.getComponent<engine::ui::RectTransform>();
    const engine::ui::Canvas* canvas = rect->canvas();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& corner : rect->worldCorners()) {
        const glm::vec2 s = canvas->canvasToScreen(corner);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
}
glm::vec2 screenCentre(const SceneObject& element) {
    const PixelRegion r = screenRegion(element);
    return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
}

int shownNumber(const Handle<engine::ui::Text>& text) { return text ? std::atoi(text->text().c_str()) : -1; }

// Frames asked of the screenshot path: each goes to the test's temporary folder, and
// to docs/ as well when BRISKLANE_WRITE_DOCS=1.
class Shots {
public:
    explicit Shots(engine::Engine& engine)
        : captures_(engine.service<engine::platform::ScreenCapture>()),
          written_(captures_.captured, [this](std::string path) { done_.insert(std::move(path)); }) {
        dir_ = ::testing::TempDir() + "brisklane-race-round/";
        std::filesystem::remove_all(dir_);
        const char* docs = std::getenv("BRISKLANE_WRITE_DOCS");
        writeDocs_ = docs && std::string(docs) == "1";
    }
    void request(const std::string& name, bool forDocs) {
        captures_.request(path(name));
        if (forDocs && writeDocs_) captures_.request(std::string(BRISKLANE_DOCS_DIR) + "/" + name + ".png");
    }
    bool written(const std::string& name) const { return done_.count(path(name)) != 0; }
    engine::Image read(const std::string& name) const { return rendertest::readPng(path(name)); }

private:
    std::string path(const std::string& name) const { return dir_ + name + ".png"; }

    engine::platform::ScreenCapture& captures_;
    engine::Subscription<std::string> written_;
    std::set<std::string> done_;
    std::string dir_;
    bool writeDocs_ = false;
};

struct RaceRound : ::testing::Test {
    RaceRound() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        prefs->setInt("Currency", kStartingCurrency);
        content::registerScenes(engine);
        loaded = engine.loadSceneNow(content::kRaceDayScene);
        run.window.size = {kWidth, kHeight};
        run.window.hidden = true;
        run.window.uncapped = true;
        run.window.inputDevices = false;
        run.quality = engine::Quality::parseLevel("low");
        run.frames = 20000;  // a safety net: the script ends the run long before
    }
    void TearDown() override {
        // Give the other picture tests their shared context back.
        if (auto* gl = rendertest::GlContext::get()) (void)gl;
    }

    engine::ui::UiInput& ui() { return engine::ui::UiInput::of(engine); }
    engine::Time& time() { return engine.time(); }
    game::VX_MobileButtons* touchPanel() { return engine.scene().findObjectOfType<game::VX_MobileButtons>(); }
    game::VX_CarControllerV3* carController() { return car ? car->getComponent<game::VX_CarControllerV3>() : nullptr; }
    game::BL_PlayerHandler* playerHandler() { return car ? car->getComponent<game::BL_PlayerHandler>() : nullptr; }
    game::BL_GameOverPanel* resultsPanel() { return engine.scene().findObjectOfType<game::BL_GameOverPanel>(true); }
    game::BL_OptionsHandler* pauseMenu() { return engine.scene().findObjectOfType<game::BL_OptionsHandler>(true); }
    bool pauseMenuShown() {
        auto* menu = pauseMenu();
        return menu && menu->pausedMenu && menu->pausedMenu->activeInHierarchy() && menu->pausedButtons &&
               menu->pausedButtons->activeInHierarchy();
    }

    // A finger pressing the element (found when the step runs): it must be the topmost
    // element there, as a player's finger would find it.
    void addPress(const std::string& what, int finger, std::function<SceneObject*()> element) {
        script.add("press " + what, [this, what, finger, element] {
            SceneObject* target = element();
            if (!target || !target->activeInHierarchy()) return false;
            const glm::vec2 at = screenCentre(*target);
            if (ui().raycast(at).element.get() != target) return false;  // covered, or still sliding in
            fingerAt[finger] = at;
            ui().pointerDown(finger, at);
            return true;
        });
    }
    void addLift(const std::string& what, int finger) {
        script.add("lift " + what, [this, finger] {
            ui().pointerUp(finger, fingerAt[finger]);
            return true;
        });
    }
    // Down on one frame, up on the next: a tap.
    void addTap(const std::string& what, std::function<SceneObject*()> element) {
        addPress(what, kTapFinger, std::move(element));
        addLift(what, kTapFinger);
    }

    // Runs the script in the windowed loop; fingers reach the interface at the start of
    // each frame, as the window's input backend delivers them.
    engine::platform::RunResult runScript() {
        engine::Input& input = engine.service<engine::Input>();
        engine.onFrameBegin = [&] {
            input.beginFrame(time().unscaledDeltaTime());
            if (script.frame(time().realtimeSinceStartup())) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            ui().refresh();
        };
        run.overlay = [&](int w, int h) -> const engine::ui::DrawList* {
            engine::ui::Canvas::buildAll(engine, w, h, overlay);
            return &overlay;
        };
        engine::platform::RunResult result = engine::platform::runWindowed(engine, run);
        engine.onFrameBegin = nullptr;
        return result;
    }

    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    bool loaded = false;
    engine::platform::RunOptions run;
    engine::ui::DrawList overlay;
    rendertest::RoundScript script;
    Shots shots{engine};
    std::map<int, glm::vec2> fingerAt;

    Handle<BL_GamePlayHandler> race;
    Handle<SceneObject> car;
};

TEST_F(RaceRound, DriveThePauseMenuAndTheResultsOfAWholeRoundThroughTheWindowedLoop) {
    ASSERT_TRUE(loaded);
    float speedAtPress = 0.0f, xAtSteer = 0.0f;
    double gameTimeAtPause = 0.0, realTimeWaitFrom = 0.0;
    glm::vec3 carAtPause{0.0f};
    engine::Image raceFrame, pauseFrame, resumedFrame, resultsFrame;
    PixelRegion resumeButton, resultsCard;
    std::vector<int> shownTotals;
    int paidTotal = -1;

    script.add("the race starts with the car held", [&] {
        race = BL_GamePlayHandler::Instance();
        if (!race || !race->player) return false;
        car = race->player;
        EXPECT_FALSE(race->gameStarted);
        EXPECT_FALSE(carController()->canControl);
        return true;
    });
    script.add("the start hold passes", [&] {
        if (!race->gameStarted) return false;
        EXPECT_GE(time().timeSinceLevelLoad(), BL_GamePlayHandler::kStartDelaySeconds - 0.05);
        EXPECT_TRUE(carController()->canControl);
        speedAtPress = carController()->speed;
        return true;
    });

    // Gas with one finger, held; steering with a second one while the first stays down.
    addPress("gas", kGasFinger, [&] { return &touchPanel()->gasButton->object(); });
    script.add("the car speeds up", [&] {
        return touchPanel()->gasButton->pressing && carController()->gasInput > 0.9f &&
               carController()->speed > speedAtPress + 15.0f;
    });
    script.add("steering starts", [&] {
        xAtSteer = car->transform().position().x;
        return true;
    });
    addPress("steer right", kSteerFinger, [&] { return &touchPanel()->rightButton->object(); });
    script.add("the car moves right", [&] {
        if (carController()->steerInput < 0.5f) return false;
        if (car->transform().position().x < xAtSteer + 0.5f) return false;
        EXPECT_TRUE(touchPanel()->gasButton->pressing) << "the second finger leaves the gas held";
        EXPECT_GT(carController()->gasInput, 0.9f);
        return true;
    });
    script.add("a picture of the HUD mid-race", [&] {
        shots.request("hud-race", true);
        return true;
    });
    script.add("the HUD picture is written", [&] { return shots.written("hud-race"); });

    // Pause with a tap on the HUD's pause button, resume from the menu.
    addTap("pause", [&]() -> SceneObject* { return engine.scene().find("Pause Button"); });
    script.add("the game pauses", [&] {
        if (!race->paused || time().timeScale() != 0.0f || !pauseMenuShown()) return false;
        gameTimeAtPause = time().time();
        carAtPause = car->transform().position();
        resumeButton = screenRegion(*engine.scene().find("Resume Button"));
        shots.request("hud-pause", true);
        return true;
    });
    script.add("the pause picture is written", [&] {
        if (!shots.written("hud-pause")) return false;
        EXPECT_EQ(time().time(), gameTimeAtPause) << "game time stands still while paused";
        EXPECT_EQ(car->transform().position(), carAtPause);
        return true;
    });
    addTap("resume", [&]() -> SceneObject* { return engine.scene().find("Resume Button"); });
    script.add("the game resumes", [&] {
        if (race->paused || time().timeScale() != 1.0f || pauseMenuShown()) return false;
        shots.request("resumed", false);
        return true;
    });
    addLift("steer", kSteerFinger);
    addLift("gas", kGasFinger);
    script.add("the resumed picture is written and time runs again", [&] {
        if (!shots.written("resumed") || time().time() < gameTimeAtPause + 0.5) return false;
        EXPECT_FALSE(touchPanel()->gasButton->pressing);
        EXPECT_FALSE(touchPanel()->rightButton->pressing);
        return true;
    });

    // The end of the run: the HUD goes at once, the results come up frozen and pay.
    script.add("the run ends", [&] {
        EXPECT_FALSE(playerHandler()->gameOver) << "the drive met the traffic before the script ended it";
        EXPECT_EQ(prefs->getInt("Currency"), kStartingCurrency) << "nothing is paid during the run";
        playerHandler()->OnGameOver();
        EXPECT_EQ(engine.scene().find("Gameplay Canvas"), nullptr) << "the HUD is hidden at once";
        return true;
    });
    script.add("the results panel appears", [&] {
        game::BL_GameOverPanel* panel = resultsPanel();
        if (!panel->Content->activeInHierarchy()) return false;
        shownTotals.push_back(shownNumber(panel->totalMoney));
        resultsCard = screenRegion(panel->Content->transform().find("Card")->object());
        return true;
    });
    script.add("the figures count up to the total", [&] {
        game::BL_GameOverPanel* panel = resultsPanel();
        shownTotals.push_back(shownNumber(panel->totalMoney));
        SceneObject* restart = engine.scene().find("Restart Button");
        auto* buttonsRow = restart ? restart->getComponentInParent<game::BL_ButtonSlideAnimation>() : nullptr;
        return buttonsRow && buttonsRow->endedAnimation;
    });
    script.add("a picture of the results", [&] {
        shots.request("hud-results", true);
        return true;
    });
    script.add("the results picture is written", [&] {
        if (!shots.written("hud-results")) return false;
        game::BL_GameOverPanel* panel = resultsPanel();
        const int rows = shownNumber(panel->totalDistanceMoney) + shownNumber(panel->totalNearMissMoney) +
                         shownNumber(panel->totalOverspeedMoney) + shownNumber(panel->totalOppositeDirectionMoney);
        EXPECT_EQ(shownNumber(panel->totalMoney), rows) << "the total is the sum of the rows shown";
        EXPECT_GT(shownNumber(panel->totalDistanceMoney), 0) << "the drive covered some distance";
        paidTotal = prefs->getInt("Currency") - kStartingCurrency;
        realTimeWaitFrom = time().realtimeSinceStartup();
        return true;
    });
    script.add("nothing more is paid", [&] {
        if (time().realtimeSinceStartup() < realTimeWaitFrom + 0.5) return false;
        EXPECT_EQ(prefs->getInt("Currency") - kStartingCurrency, paidTotal) << "paid once";
        EXPECT_EQ(time().timeScale(), 0.0f) << "the results show over a frozen game";
        return true;
    });

    // Restart from the results panel: a new race scene with a new car, held at the start.
    addTap("restart", [&]() -> SceneObject* { return engine.scene().find("Restart Button"); });
    script.add("the race scene reloads", [&] {
        if (race) return false;  // the old scene's controller is gone once the new scene is in
        BL_GamePlayHandler* fresh = BL_GamePlayHandler::Instance();
        if (!fresh || !fresh->player) return false;
        EXPECT_FALSE(car) << "the old car went with its scene";
        EXPECT_FALSE(fresh->gameStarted);
        EXPECT_FALSE(fresh->paused);
        EXPECT_EQ(time().timeScale(), 1.0f);
        car = fresh->player;
        EXPECT_FALSE(playerHandler()->gameOver);
        EXPECT_EQ(playerHandler()->score, 0.0f);
        EXPECT_FALSE(carController()->canControl);
        EXPECT_FALSE(resultsPanel()->Content->activeInHierarchy());
        EXPECT_FALSE(pauseMenuShown());
        EXPECT_EQ(prefs->getInt("Currency") - kStartingCurrency, paidTotal) << "a restart pays nothing";
        return true;
    });
    script.add("the new race draws its HUD", [&] { return engine.scene().find("Gameplay Canvas") != nullptr; });

    const engine::platform::RunResult result = runScript();
    if (result.exitCode == 1) GTEST_SKIP() << "no window: " << result.error;
    ASSERT_TRUE(script.finished()) << "stopped at: " << script.stoppedAt() << " after " << result.frames << " frames";
    EXPECT_EQ(result.exitCode, 0) << result.error;

    // The payout is what the panel ended up showing, reached by counting up from 0.
    ASSERT_GE(shownTotals.size(), 2u);
    EXPECT_EQ(shownTotals.front(), 0) << "the total starts from 0";
    EXPECT_TRUE(std::is_sorted(shownTotals.begin(), shownTotals.end())) << "it only counts up";
    EXPECT_GT(shownTotals.back(), 0) << "the drive earned something";
    EXPECT_EQ(paidTotal, shownTotals.back());

    // The pictures: the pause menu's backdrop darkens the race below its buttons and is
    // gone again after resuming; the results card covers the race with its dark panel.
    raceFrame = shots.read("hud-race");
    pauseFrame = shots.read("hud-pause");
    resumedFrame = shots.read("resumed");
    resultsFrame = shots.read("hud-results");
    for (const engine::Image* frame : {&raceFrame, &pauseFrame, &resumedFrame, &resultsFrame}) {
        ASSERT_EQ(frame->width, kWidth);
        ASSERT_EQ(frame->height, kHeight);
    }
    const PixelRegion belowMenu{0, kHeight * 7 / 10, kWidth, kHeight};
    const float raceLight = rendertest::meanLuminance(raceFrame, belowMenu);
    const float pausedLight = rendertest::meanLuminance(pauseFrame, belowMenu);
    const float resumedLight = rendertest::meanLuminance(resumedFrame, belowMenu);
    ASSERT_GT(raceLight, 0.05f) << "the race is drawn";
    // A black backdrop at 60% lets 40% of the race through.
    EXPECT_NEAR(pausedLight / raceLight, 0.4f, 0.15f) << "paused " << pausedLight << ", racing " << raceLight;
    EXPECT_NEAR(resumedLight / raceLight, 1.0f, 0.2f) << "resumed " << resumedLight << ", racing " << raceLight;
    const float orange = rendertest::shareOf(pauseFrame, resumeButton, [](const engine::Color& c) {
        return rendertest::near(c, content::hud::kButtonColor, 30.0f);
    });
    const float cardDark = rendertest::shareOf(resultsFrame, resultsCard,
                                               [](const engine::Color& c) { return rendertest::luminance(c) < 0.12f; });
    const float figures = rendertest::shareOf(resultsFrame, resultsCard, [](const engine::Color& c) {
        return rendertest::near(c, content::hud::kFigureColor, 40.0f);
    });
    const float cardChange = rendertest::meanDifference(resultsFrame, raceFrame, resultsCard);
    EXPECT_GT(orange, 0.6f) << "the resume button is drawn in the button colour";
    EXPECT_GT(cardDark, 0.4f) << "the results card is dark";
    EXPECT_GT(figures, 0.002f) << "the results card shows its figures";
    EXPECT_GT(cardChange, 0.12f) << "the results card covers the race";
}

}  // namespace
