// One sliding label with a counting figure, on its own: speeds, chaining, the sounds,
// and how figures are written and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/BL_CountAnimation.h"
#include "game/hud/FigureText.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using game::BL_ButtonSlideAnimation;
using game::BL_CountAnimation;
using hudtest::kDt;
using Slide = BL_ButtonSlideAnimation::SlideFrom;

// Labels built here hang under one canvas and are woken fully laid out, so a test can check a
// label's start position before any frame has run. The helpers at(), count() and shown() read back
// the position, the counter and the visible figure.
struct SlideAndCount : hudtest::HudFixture {
    SlideAndCount() {
        canvas = &scene().createObject("Canvas");
        canvas->addComponent<engine::ui::Canvas>();
        // Scaled time stands still from here on, so a slide or count that finishes in these tests
        // must be running on real time.
        engine.time().setTimeScale(0.0f);  // as on the results screen
    }
    // A label laid out at `at`; with a figure reading `figureText` when given.
    BL_ButtonSlideAnimation& label(const char* name, glm::vec2 at, Slide from, const char* figureText = nullptr) {
        engine::SceneObject& o = scene().createObject(name, canvas);
        // The rect, slideFrom and the child figure have to be in place before setActive(true): the
        // tests expect originalPosition and the off-screen start position to be right immediately
        // after it.
        o.setActive(false);  // authored as a whole, woken together
        o.addComponent<engine::ui::RectTransform>().place({0.5f, 0.5f}, at, {400.0f, 100.0f});
        auto& slide = o.addComponent<BL_ButtonSlideAnimation>();
        slide.slideFrom = from;
        if (figureText) {
            engine::SceneObject& f = scene().createObject("Figure", &o);
            f.addComponent<engine::ui::RectTransform>();
            f.addComponent<engine::ui::Text>(figureText);
            f.addComponent<BL_CountAnimation>();
        }
        o.setActive(true);
        return slide;
    }
    static glm::vec2 at(BL_ButtonSlideAnimation& s) { return s.getRect->anchoredPosition(); }
    // Dereferences the child lookup directly, so call it, or shown(), only on a label made with a
    // figureText.
    static BL_CountAnimation& count(BL_ButtonSlideAnimation& s) { return *s.getComponentInChildren<BL_CountAnimation>(); }
    static std::string shown(BL_ButtonSlideAnimation& s) { return count(s).text->text(); }

    engine::SceneObject* canvas = nullptr;
};

TEST_F(SlideAndCount, EachSideStartsBeyondItsEdgeAndArrivesAtFourThousandUnitsPerSecond) {
    // Only the sliding axis is moved out. A label laid out at (30, 40) starts at (-1000, 40) from
    // the left, but at (30, 500) from the top.
    struct Case {
        Slide from;
        glm::vec2 start;
    } cases[] = {{Slide::Left, {-1000, 40}}, {Slide::Right, {1000, 40}}, {Slide::Top, {30, 500}}, {Slide::Buttom, {30, -500}}};
    for (const Case& c : cases) {
        BL_ButtonSlideAnimation& s = label("Label", {30.0f, 40.0f}, c.from);
        EXPECT_EQ(s.originalPosition, glm::vec2(30, 40));
        EXPECT_EQ(at(s), c.start) << static_cast<int>(c.from);
        s.Animate();
        const float distance = glm::distance(c.start, s.originalPosition);
        // The distances are 1030, 970, 460 and 540 units, so the left case takes 1030 / 4000 =
        // 0.2575 s, rounded up to whole frames. One frame fewer must leave the label short, and
        // the exact comparison at the end shows that the last step stops on the target instead of
        // overshooting.
        const int frames = static_cast<int>(std::ceil(distance / (4000.0f * kDt)));
        engine.runFrames(frames - 1, kDt);
        EXPECT_FALSE(s.endedAnimation) << static_cast<int>(c.from);
        engine.runFrames(1, kDt);
        EXPECT_TRUE(s.endedAnimation) << static_cast<int>(c.from);
        EXPECT_EQ(at(s), s.originalPosition);
    }
}

TEST_F(SlideAndCount, ALabelWaitingForOneThatNeverFinishesNeverSlides) {
    BL_ButtonSlideAnimation& first = label("First", {0, 0}, Slide::Left);  // never told to start
    BL_ButtonSlideAnimation& second = label("Second", {0, -120}, Slide::Right);
    second.playWhenThisEnds = &first;
    // Animate() is called once on the waiting label and is remembered: nothing calls it again
    // after the first one arrives. Each slide covers 1000 units in 0.25 s, so both fit into the
    // single second run below.
    second.Animate();
    runSeconds(5.0f);
    EXPECT_EQ(at(second), glm::vec2(1000, -120));
    EXPECT_FALSE(second.endedAnimation);
    first.Animate();
    runSeconds(1.0f);
    EXPECT_TRUE(second.endedAnimation) << "it follows as soon as the first has arrived";
}

TEST_F(SlideAndCount, TheFigureCountsToWhatWasWrittenAtThreeHundredFiftyPerSecondThenFinishesItsLabel) {
    BL_ButtonSlideAnimation& s = label("Money", {0, 0}, Slide::Left, "placeholder");
    EXPECT_EQ(count(s).originalText, "placeholder");
    // The text must be written before GetNumber(), which parses whatever is shown, keeps it as
    // originalValue and resets the display to 0. The placeholder was captured as originalText when
    // the label woke.
    count(s).text->setText("1000");  // what the panel writes
    count(s).GetNumber();
    EXPECT_FLOAT_EQ(count(s).originalValue, 1000.0f);
    EXPECT_EQ(shown(s), "0");
    s.Animate();
    const double started = engine.time().realtimeSinceStartup();
    double arrived = -1.0;
    // The ten-second limit keeps the loop from running forever if the label never finishes. The
    // expected run is 0.25 s of sliding plus 1000 / 350 = 2.86 s of counting.
    while (!s.endedAnimation && engine.time().realtimeSinceStartup() - started < 10.0) {
        engine.frame(kDt);
        if (arrived < 0.0 && at(s) == s.originalPosition) arrived = engine.time().realtimeSinceStartup();
        if (arrived >= 0.0 && !s.endedAnimation) {
            EXPECT_TRUE(count(s).actNow) << "arrival started the count";
        }
    }
    ASSERT_TRUE(s.endedAnimation);
    // Arrival and end are both noticed only at frame boundaries, hence the tolerance of two
    // frames.
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - arrived, 1000.0 / 350.0, 2 * kDt) << "about 2.9 s";
    EXPECT_EQ(shown(s), "1000");
    EXPECT_TRUE(count(s).endedAnimation);
    EXPECT_FALSE(count(s).enabled());
    // The counter is already disabled in the frame it finishes, while the label needs one more
    // frame to switch itself off.
    engine.frame(kDt);
    EXPECT_FALSE(s.enabled()) << "a finished label switches itself off";
}

TEST_F(SlideAndCount, SlideAndCountSoundsComeFromTheCameraThroughPauseAndSilenceAndStopWhenDone) {
    // Both settings would normally mute a voice, so the gains of 1.0 below show that these sounds
    // bypass the pause and the master volume.
    audio().setPaused(true);
    audio().setMasterVolume(0.0f);
    // At 350 a second, 700 counts for 2 s. Half a second after the start the count is therefore
    // still running, and three seconds later it is long over.
    BL_ButtonSlideAnimation& s = label("Money", {0, 0}, Slide::Left, "700");
    count(s).GetNumber();
    s.Animate();
    engine.frame(kDt);
    ASSERT_TRUE(s.slidingAudioSource);
    EXPECT_EQ(s.slidingAudioSource->object().name(), "UI_LabelSlide");
    EXPECT_EQ(s.slidingAudioSource->object().parent()->parent(), camera);
    ASSERT_EQ(voicesOf("UI_LabelSlide").size(), 1u);
    EXPECT_FLOAT_EQ(voicesOf("UI_LabelSlide")[0].gain, 1.0f);

    runSeconds(0.5f);  // arrived; counting
    EXPECT_TRUE(voicesOf("UI_LabelSlide").empty()) << "the slide sound stops on arrival";
    ASSERT_TRUE(count(s).countingAudioSource);
    EXPECT_TRUE(count(s).countingAudioSource->loop);
    ASSERT_EQ(voicesOf("UI_Counting").size(), 1u);
    EXPECT_FLOAT_EQ(voicesOf("UI_Counting")[0].gain, 1.0f);

    runSeconds(3.0f);
    EXPECT_TRUE(count(s).endedAnimation);
    EXPECT_TRUE(voicesOf("UI_Counting").empty());

    // The next label reuses the sources the first one made.
    BL_ButtonSlideAnimation& next = label("Next", {0, -120}, Slide::Right, "5");
    // A figure of 5 is counted in about 0.014 s, so this count has ended when the sources are
    // compared; the handle to the shared source is kept all the same.
    count(next).GetNumber();
    next.Animate();
    EXPECT_EQ(next.slidingAudioSource.get(), s.slidingAudioSource.get());
    runSeconds(0.5f);
    EXPECT_EQ(count(next).countingAudioSource.get(), count(s).countingAudioSource.get());
}

TEST_F(SlideAndCount, ALabelThatActsWhenEnabledSlidesAgainEachTimeItIsShown) {
    BL_ButtonSlideAnimation& s = label("Banner", {0, 0}, Slide::Top);
    // The label has already woken inside label(), so the flag takes effect only with the next off
    // and on. No Animate() call is needed after that.
    s.actWhenEnabled = true;
    s.object().setActive(false);
    s.object().setActive(true);
    EXPECT_EQ(at(s), glm::vec2(0, 500));
    runSeconds(0.5f);
    EXPECT_TRUE(s.endedAnimation);
    EXPECT_TRUE(s.enabled()) << "it stays on to act again";
    s.object().setActive(false);
    s.object().setActive(true);
    EXPECT_FALSE(s.endedAnimation);
    EXPECT_EQ(at(s), glm::vec2(0, 500));
}

TEST(FigureText, FixedPointAsTheResultsWriteIt) {
    // Exact halves round away from zero: 2.5 gives 3, 9.25 gives 9.3 and -2.5 gives -3, where
    // rounding halves to even would give 2, 9.2 and -2. A negative value that rounds to zero loses
    // its sign, so -0.4 reads 0.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5f, 2, "0.50"}, {9.87f, 1, "9.9"}, {5.0f, 1, "5.0"},  {1234.0f, 0, "1234"}, {598.0, 0, "598"},
        {2.5f, 0, "3"},    {9.25f, 1, "9.3"}, {-0.4f, 0, "0"},   {-2.5f, 0, "-3"},     {0.0f, 2, "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::hud::fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FigureText, ReadsBackWrittenFiguresAndRefusesOtherText) {
    // Spaces around the figure, a sign and a grouping comma are accepted. A leading comma, a space
    // between digits, a second decimal point, letters and empty text are refused.
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"598", true, 598.0f},  {"  1,234.5 ", true, 1234.5f}, {"-7", true, -7.0f}, {"+3", true, 3.0f},
        {"0.50", true, 0.5f},   {"", false, 0.0f},            {"abc", false, 0.0f}, {"1.2.3", false, 0.0f},
        {",5", false, 0.0f},    {"12 34", false, 0.0f},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a parse that reports success without writing its result is
        // caught. After a refusal the value is not checked.
        float v = -99.0f;
        EXPECT_EQ(game::hud::parseFigure(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
