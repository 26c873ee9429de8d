// The race HUD in a real race scene, run headlessly: its layout on a landscape phone,
// several fingers at once, sliding fingers, the keyboard, tilt and the read-outs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/hud/GameplayCanvas.h"
#include "content/scenes/Scenes.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/controls/FixedFormat.h"
#include "game/controls/VX_DashboardInputs.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIController.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/controls/VX_UISteeringWheelController.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CarControllerV3.h"

using content::hud::GameplayCanvas;
using game::BL_GamePlayHandler;
using Mode = BL_GamePlayHandler::Mode;

namespace {

// Every step uses this fixed frame time, so frame counts convert directly to seconds: 60 steps are
// one second.
constexpr float kDt = 1.0f / 60.0f;

// An axis-aligned rectangle. The comparisons are strict, so boxes that merely share an edge, such
// as 0 to 100 and 100 to 200, do not overlap.
struct Box {
    glm::vec2 min, max;
    glm::vec2 size() const { return max - min; }
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Starts from one corner and grows over all of them, so it relies on no corner order and a rotated
// element gets the box that encloses it. The object must have a RectTransform, since the result is
// used unchecked.
Box boxOf(const engine::SceneObject& o) {
    const auto corners = o.getComponent<engine::ui::RectTransform>()->worldCorners();
    Box b{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// Runs a race scene with the HUD built on it. A test calls load() first, because hud and race are
// empty until then, and startRace() if it needs the car to drive; after that it feeds input and
// advances time with step().
class RaceHud : public ::testing::Test {
protected:
    // The in-memory store is installed before the scenes are registered, and prefs keeps pointing
    // at it so that load() can write the choices for each race.
    RaceHud() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
    }
    // Writes the mode and controller choice before loading, so the scene starts with them. It can
    // be called again within a test: hud and race are then replaced by those of the new scene.
    void load(Mode mode = Mode::OneWay, int controllerType = 0) {
        prefs->setInt("SelectedModeIndex", static_cast<int>(mode));
        prefs->setInt("ControllerType", controllerType);
        engine::SceneRecipe recipe = content::raceScene("Race_Hud", 0);
        // This step is appended, so it runs after the recipe's own steps, once the canvas root
        // exists. It builds the HUD there and keeps the handles the tests work through.
        recipe.steps.push_back([this](engine::Scene& s) {
            for (engine::SceneObject* root : s.roots())
                if (root->name() == "Gameplay Canvas") hud = content::hud::buildGameplayCanvas(s, *root);
        });
        engine.registerScene(5, recipe);
        ASSERT_TRUE(engine.loadSceneNow(5));
        ASSERT_TRUE(hud.canvas);
        race = BL_GamePlayHandler::Instance();
    }
    // The order matters: input opens its frame, the UI refreshes, and the engine frame runs last,
    // on the input of that same frame.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input.beginFrame(kDt);
            ui().refresh();
            engine.frame(kDt);
        }
    }
    // Adding 0.5 rounds to the nearest frame. Without it, 0.5 s could divide to just under 30 and
    // be cut down to 29.
    void stepSeconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
    // Waits out the start for at most 400 frames, about 6.7 s, and leaves as soon as the race is
    // on, so a race that never starts fails instead of hanging.
    void startRace() {
        for (int i = 0; i < 400 && !race->gameStarted; ++i) step();
        ASSERT_TRUE(race->gameStarted);
    }
    game::VX_CarControllerV3& car() { return *race->player->getComponent<game::VX_CarControllerV3>(); }
    game::BL_PlayerHandler& player() { return *race->player->getComponent<game::BL_PlayerHandler>(); }
    game::VX_MobileButtons& panel() { return *hud.touchPanel; }
    engine::SceneObject& obj(const engine::Handle<game::VX_UIController>& b) { return b->object(); }

    engine::ui::UiInput& ui() { return engine::ui::UiInput::of(engine); }
    // Elements are placed in canvas units while pointer events take screen positions, so a touch
    // has to be converted through the canvas.
    glm::vec2 screenOf(const engine::SceneObject& o) {
        return hud.canvas->canvasToScreen(o.getComponent<engine::ui::RectTransform>()->position());
    }

    // Members are built in the order they are declared and destroyed in reverse, so this one is
    // there before the engine and outlasts it.
    testsupport::FreshSettingsAssets fresh_;
    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    // Must stay below engine, because the reference is taken from it during construction.
    engine::Input& input = engine.service<engine::Input>();
    GameplayCanvas hud;
    BL_GamePlayHandler* race = nullptr;
};

TEST_F(RaceHud, TheLayoutSuitsALandscapePhone) {
    load();
    const std::vector<engine::SceneObject*> leftThumb = {&obj(panel().leftButton), &obj(panel().rightButton),
                                                         &obj(panel().headLightsButton)};
    const std::vector<engine::SceneObject*> rightThumb = {&obj(panel().gasButton), &obj(panel().brakeButton),
                                                          &obj(panel().handbrakeButton), &obj(panel().NOSButton)};
    engine::SceneObject& wheel = panel().steeringWheel->object();
    const std::vector<engine::SceneObject*> corner = {&hud.pauseButton->object(), &hud.cameraButton->object()};
    auto& readouts = *hud.readouts;

    // A 16:9 phone and a wider 20:9 one: the canvas grows sideways and the corners follow.
    for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2400, 1080), glm::ivec2(1280, 720)}) {
        hud.canvas->setTargetSize(screen.x, screen.y);
        // Read after the target size has changed, since the canvas size and the boxes measured
        // below depend on it.
        const glm::vec2 canvas = hud.canvas->size();
        std::vector<engine::SceneObject*> controls = leftThumb;
        controls.insert(controls.end(), rightThumb.begin(), rightThumb.end());
        controls.insert(controls.end(), corner.begin(), corner.end());
        for (engine::SceneObject* c : controls) {
            const Box b = boxOf(*c);
            // The pause and camera buttons may be as small as 120 canvas units, the thumb controls
            // no smaller than 150. The shorter side is what counts, so a long thin button does not
            // pass.
            const float least = c == corner[0] || c == corner[1] ? 120.0f : 150.0f;
            EXPECT_GE(std::min(b.size().x, b.size().y), least) << c->name() << " is big enough for a thumb";
            EXPECT_GE(b.min.x, 0.0f) << c->name();
            EXPECT_GE(b.min.y, 0.0f) << c->name();
            EXPECT_LE(b.max.x, canvas.x) << c->name();
            EXPECT_LE(b.max.y, canvas.y) << c->name();
            for (engine::SceneObject* other : controls) {
                if (other == c) continue;
                EXPECT_FALSE(b.overlaps(boxOf(*other))) << c->name() << " / " << other->name();
            }
        }
        // Each thumb keeps to the outer 35% of the width: on a canvas 2000 wide, the left controls
        // end before 700 and the right ones start after 1300.
        for (engine::SceneObject* c : leftThumb) EXPECT_LT(boxOf(*c).max.x, canvas.x * 0.35f) << c->name();
        for (engine::SceneObject* c : rightThumb) EXPECT_GT(boxOf(*c).min.x, canvas.x * 0.65f) << c->name();
        EXPECT_LT(boxOf(wheel).max.x, canvas.x * 0.35f);
        // The wheel is not part of controls and may share the place of the left and right buttons,
        // but it must not cover the headlight button or anything under the right thumb.
        EXPECT_FALSE(boxOf(wheel).overlaps(boxOf(obj(panel().headLightsButton))));
        for (engine::SceneObject* c : rightThumb) EXPECT_FALSE(boxOf(wheel).overlaps(boxOf(*c)));
        // The read-outs and gauges stay clear of every thumb control.
        const std::vector<engine::SceneObject*> readoutPanels = {
            readouts.score->object().parent(),     readouts.distance->object().parent(),
            readouts.combo->object().parent(),     readouts.oppositeDirection->object().parent(),
            readouts.highSpeed->object().parent(), readouts.timeLeft->object().parent(),
            &readouts.bombSlider->object(),        hud.gauges->RPMNeedle->parent(),
            hud.gauges->KMHNeedle->parent()};
        // For the text read-outs and needles it is the parent panel that is measured, so the whole
        // background has to stay clear and not just the digits.
        for (engine::SceneObject* r : readoutPanels) {
            for (engine::SceneObject* c : controls) {
                EXPECT_FALSE(boxOf(*r).overlaps(boxOf(*c))) << r->name() << " / " << c->name();
            }
            EXPECT_FALSE(boxOf(*r).overlaps(boxOf(wheel))) << r->name();
        }
    }
}

TEST_F(RaceHud, TwoFingersDriveAndSteerAtOnceAndASlidingFingerMovesThePress) {
    load();
    startRace();
    engine::SceneObject& gas = obj(panel().gasButton);
    engine::SceneObject& right = obj(panel().rightButton);
    engine::SceneObject& left = obj(panel().leftButton);
    // The first argument identifies the finger. Pointer 0 holds the gas through the whole test
    // while pointer 1 steers.
    ui().pointerDown(0, screenOf(gas));
    ui().pointerDown(1, screenOf(right));
    // Half a second gives the inputs time to reach their full value, which the next checks expect
    // to be exactly 1.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(car().gasInput, 1.0f);
    EXPECT_FLOAT_EQ(car().steerInput, 1.0f);

    // The steering finger slides over to the left button without lifting.
    ui().pointerMove(1, (screenOf(right) + screenOf(left)) * 0.5f);
    ui().pointerMove(1, screenOf(left));
    // No step has run since the move, so the press must pass from one button to the other while
    // the pointer event itself is handled.
    EXPECT_FALSE(panel().rightButton->pressing);
    EXPECT_TRUE(panel().leftButton->pressing);
    EXPECT_TRUE(panel().gasButton->pressing) << "the other finger keeps the gas down";
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(car().steerInput, -1.0f);
    EXPECT_FLOAT_EQ(car().gasInput, 1.0f);

    ui().pointerUp(1, screenOf(left));
    ui().pointerUp(0, screenOf(gas));
    // The releases also need time to show, since the gas and steering are expected to be back at
    // exactly zero.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(car().gasInput, 0.0f);
    EXPECT_FLOAT_EQ(car().steerInput, 0.0f);
}

TEST_F(RaceHud, TheKeyboardPressesTheOnScreenButtons) {
    load();
    startRace();
    // A key stays down until it is reported up, so one call holds it over all the following steps.
    input.keyboardKey(engine::KeyCode::W, true);
    input.keyboardKey(engine::KeyCode::Space, true);
    stepSeconds(0.5f);
    // Checks the button and not just the car: the key has to act through the on-screen control.
    EXPECT_TRUE(panel().gasButton->pressing);
    EXPECT_FLOAT_EQ(car().gasInput, 1.0f);
    EXPECT_FLOAT_EQ(car().handbrakeInput, 1.0f);
    input.keyboardKey(engine::KeyCode::W, false);
    input.keyboardKey(engine::KeyCode::Space, false);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(car().gasInput, 0.0f);
}

TEST_F(RaceHud, TheStoredTiltChoiceSteersFromThePoseAtTheStartAndOnResume) {
    load(Mode::OneWay, 1);
    const float held = 0.2f;  // the player holds the phone a little tilted
    // The reading is kept at length 1, as from a phone at rest: x is 0.2, so z is about -0.98.
    input.accelerometerReading({held, 0.0f, -std::sqrt(1.0f - held * held)});
    startRace();
    step();
    EXPECT_TRUE(game::VX_Settings::Instance()->useAccelerometerForSteering);
    EXPECT_FALSE(obj(panel().leftButton).activeSelf());
    // With tilt steering the left button is hidden and the brake takes over its place, so the
    // distance between the two must be zero.
    EXPECT_NEAR(glm::distance(panel().brakeButton->getComponent<engine::ui::RectTransform>()->position(),
                              panel().leftButton->getComponent<engine::ui::RectTransform>()->position()),
                0.0f, 1e-3f);
    EXPECT_NEAR(panel().gyroInput, 0.0f, 1e-4f) << "level is the pose at the start";

    input.accelerometerReading({0.5f, 0.0f, -std::sqrt(0.75f)});
    step();
    // An x of 0.5 is a tilt of 30 degrees and the held pose is about 11.5, so the difference is
    // about 18.5 degrees. Twice its sine gives about 0.63, short of full steering at 1.
    const float expected = 2.0f * std::sin(glm::radians(30.0f) - std::asin(held));
    EXPECT_NEAR(panel().gyroInput, expected, 1e-3f);
    EXPECT_NEAR(car().steerInput, expected, 1e-3f);

    // The same call pauses and resumes. Resuming takes the current pose as level, so the reading
    // that steered by 0.63 before must now give zero.
    race->Paused();
    step();
    race->Paused();  // resumed while still holding the phone tilted
    step();
    EXPECT_NEAR(panel().gyroInput, 0.0f, 1e-4f);
}

TEST_F(RaceHud, ReadoutsAndNeedlesFollowAHeadlessRace) {
    load();
    startRace();
    ui().pointerDown(0, screenOf(obj(panel().gasButton)));
    stepSeconds(10.0f);  // the default car, a hatchback, passes the scoring speed (80 km/h) in about 8 s
    // The score has to be above 1 before the text is compared, so a read-out stuck at its starting
    // value cannot match by chance.
    ASSERT_GT(player().score, 1.0f);
    // Three frames last 0.05 s, just longer than the 0.04 s in which the texts refresh.
    step(3);
    auto& readouts = *hud.readouts;
    EXPECT_EQ(readouts.score->text(), game::FixedFormat(player().score, 0)) << "refreshed within 0.04 s";
    EXPECT_EQ(readouts.distance->text(), game::FixedFormat(player().distance, 2));
    EXPECT_EQ(readouts.speed->text(), game::FixedFormat(player().speed, 0));
    EXPECT_GT(std::stof(readouts.speed->text()), 10.0f);
    const float rev = hud.gauges->RPMNeedle->getComponent<engine::ui::RectTransform>()->rotation();
    // The needle turns by one unit for every 50 RPM, in the negative direction: 3000 RPM puts it
    // at -60. The bound of -20 below therefore means more than 1000 RPM.
    EXPECT_NEAR(rev, -hud.gauges->RPM / 50.0f, 1e-3f);
    EXPECT_LT(rev, -20.0f) << "the engine revs under throttle";
    EXPECT_EQ(obj(panel().NOSButton).activeSelf(), car().useNOS) << "the nitrous button only on cars with it";
}

TEST_F(RaceHud, TheTimeAttackClockAndTheBombBarShowOnlyInTheirModes) {
    struct Case {
        Mode mode;
        bool clock, bomb;
    };
    // All four modes run in one fixture, so a clock or bomb bar left over from the mode before
    // would also be caught.
    for (Case c : {Case{Mode::OneWay, false, false}, Case{Mode::TimeAttack, true, false},
                   Case{Mode::Bomb, false, true}, Case{Mode::TwoWay, false, false}}) {
        load(c.mode);
        // Three frames after loading are enough for the visibility to settle; the test does not
        // wait for the race to start.
        step(3);
        EXPECT_EQ(hud.readouts->timeAttackImage->object().activeSelf(), c.clock) << static_cast<int>(c.mode);
        EXPECT_EQ(hud.readouts->bombSlider->object().activeSelf(), c.bomb) << static_cast<int>(c.mode);
    }
}

}  // namespace
