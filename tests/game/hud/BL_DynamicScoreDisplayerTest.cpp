// The near-miss pop-ups as the HUD builds them: ten labels in rotation, placed by side,
// rising and fading on game time, with a sound that plays through pause and silence.
#include <gtest/gtest.h>

#include "content/hud/ScorePopups.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"
#include "game/race/BL_PlayerHandler.h"
#include "tests/game/hud/HudFixture.h"

namespace {

using game::BL_DynamicScoreDisplayer;
using Side = BL_DynamicScoreDisplayer::Side;
using hudtest::kDt;

// Tests drive the displayer through the static near-miss event and read its state directly. Its
// labels exist only after the frame run here, so label and at cannot be used earlier.
struct ScorePopups : hudtest::HudFixture {
    ScorePopups() {
        engine::SceneObject& hud = scene().createObject("Gameplay Canvas");
        hud.addComponent<engine::ui::Canvas>();
        displayer = &content::hud::addScorePopups(hud);
        engine.frame(kDt);  // the displayer makes its labels at its first frame
    }
    // Raised without a player, so the displayer has to work from the score and the side alone.
    void nearMiss(int score, Side side) { game::BL_PlayerHandler::OnNearMiss.raise(nullptr, score, side); }
    engine::ui::Text& label(int i) { return *displayer->scoreTexts.at(static_cast<size_t>(i)); }
    glm::vec2 at(int i) { return label(i).getComponent<engine::ui::RectTransform>()->anchoredPosition(); }

    BL_DynamicScoreDisplayer* displayer = nullptr;
};

TEST_F(ScorePopups, TenLabelsAreMadeFromTheHiddenTemplateAndFoundAsTheScenesDisplayer) {
    EXPECT_EQ(BL_DynamicScoreDisplayer::Instance(), displayer);
    ASSERT_TRUE(displayer->scoreText);
    EXPECT_FALSE(displayer->scoreText->object().activeSelf());
    ASSERT_EQ(displayer->scoreTexts.size(), 10u);
    std::vector<engine::ui::Text*> texts;
    displayer->object().getComponentsInChildren(texts);
    // The search leaves out the inactive template, so a count of ten shows both that every copy is
    // active and that the template stayed hidden.
    EXPECT_EQ(texts.size(), 10u) << "only the ten copies are shown";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(label(i).object().activeInHierarchy());
        EXPECT_FLOAT_EQ(label(i).color.a, 0.0f) << "copies start invisible";
        EXPECT_NE(&label(i), displayer->scoreText.get());
    }
    EXPECT_EQ(displayer->defPos, displayer->scoreText->getComponent<engine::ui::RectTransform>()->anchoredPosition())
        << "labels rest where the template was laid out";
}

TEST_F(ScorePopups, ElevenNearMissesReuseTheFirstLabelUsed) {
    std::vector<int> used;
    for (int i = 0; i < 11; ++i) {
        nearMiss(100 + i, Side::Right);
        used.push_back(displayer->index);
    }
    // The index starts at 0 and moves on before a label is used, so the first near miss takes
    // label 1. The tenth wraps round to label 0 with 109, and the eleventh returns to label 1 with
    // 110.
    EXPECT_EQ(used, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(label(1).text(), "+110") << "the eleventh near miss took over the first label shown";
    EXPECT_EQ(label(0).text(), "+109");
    EXPECT_EQ(displayer->scoreTexts.size(), 10u);
}

TEST_F(ScorePopups, EachSideShowsItsLabelBesideTheRestingPlaceAndOtherValuesShowNothing) {
    const glm::vec2 rest = displayer->defPos;
    struct Case {
        Side side;
        float dx;
    } cases[] = {{Side::Left, -75.0f}, {Side::Right, 75.0f}, {Side::Center, 0.0f}};
    for (const Case& c : cases) {
        nearMiss(133, c.side);
        // Read before any frame runs, so the label has not begun to rise and only the sideways
        // offset separates it from its resting place.
        EXPECT_EQ(at(displayer->index), rest + glm::vec2(c.dx, 0.0f)) << static_cast<int>(c.side);
        EXPECT_EQ(label(displayer->index).text(), "+133");
    }
    const int before = displayer->index;
    // A side outside the three known ones must not use up a label: the index stays where it was
    // and no text changes.
    nearMiss(500, static_cast<Side>(7));
    EXPECT_EQ(displayer->index, before);
    for (int i = 0; i < 10; ++i) EXPECT_NE(label(i).text(), "+500");
}

TEST_F(ScorePopups, TheNewestLabelRisesOpaqueForItsLifetimeThenFadesWhileOlderOnesFadeAtOnce) {
    nearMiss(100, Side::Left);
    const int first = displayer->index;
    engine.runFrames(6, kDt);
    nearMiss(133, Side::Right);
    const int newest = displayer->index;
    // Taken before the next frame, so the rise is measured from the label's starting point. At 75
    // units a second, 30 frames give 37.5.
    const glm::vec2 start = at(newest);
    engine.runFrames(30, kDt);  // half a second
    EXPECT_FLOAT_EQ(label(newest).color.a, 1.0f);
    EXPECT_NEAR(at(newest).y - start.y, 75.0f * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(at(newest).x, start.x) << "labels rise straight up";
    EXPECT_LT(label(first).color.a, 0.01f) << "the older label faded as soon as a newer one came";

    // The newest label has now been shown for 63 frames, or 1.05 seconds, just past its opaque
    // second. Thirty more bring it to 1.55 seconds, by when the fade must be finished and the
    // timer back at 0.
    engine.runFrames(33, kDt);  // just over a second since it was shown: its opaque time is over
    EXPECT_LT(label(newest).color.a, 1.0f);
    engine.runFrames(30, kDt);
    EXPECT_LT(label(newest).color.a, 0.01f) << "faded within half a second";
    EXPECT_FLOAT_EQ(displayer->timer, 0.0f);
}

TEST_F(ScorePopups, LabelsHoldStillAndStayVisibleWhileTheGameIsPaused) {
    nearMiss(200, Side::Left);
    engine.runFrames(3, kDt);
    const int shown = displayer->index;
    engine.time().setTimeScale(0.0f);
    const glm::vec2 held = at(shown);
    const float timer = displayer->timer;
    // Three real seconds, well beyond the label's opaque second and its fade, so a label running
    // on real time would have vanished by now.
    engine.runFrames(180, kDt);
    EXPECT_EQ(at(shown), held);
    EXPECT_FLOAT_EQ(label(shown).color.a, 1.0f);
    EXPECT_FLOAT_EQ(displayer->timer, timer);
    engine.time().setTimeScale(1.0f);
    engine.runFrames(3, kDt);
    EXPECT_GT(at(shown).y, held.y) << "and carry on once the game runs again";
}

TEST_F(ScorePopups, TheNearMissSoundIsHeardThroughThePauseAndAMutedMasterVolume) {
    audio().setPaused(true);
    audio().setMasterVolume(0.0f);
    nearMiss(100, Side::Center);
    ASSERT_TRUE(displayer->nearMissSound);
    EXPECT_EQ(displayer->nearMissSound->object().name(), "UI_NearMiss");
    EXPECT_FALSE(displayer->nearMissSound->loop);
    // Playback needs a frame to advance, otherwise the voice's time could not be above 0.
    engine.frame(kDt);
    const auto voices = voicesOf("UI_NearMiss");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 1.0f);
    EXPECT_GT(voices[0].time, 0.0) << "it advances while the listener is paused";

    // The source goes once its clip has played.
    engine::Handle<engine::AudioSource> source = displayer->nearMissSound;
    const float length = source->clip() ? source->clip()->length() : 0.0f;
    audio().setPaused(false);
    // Runs for the clip's length plus 0.3 seconds of slack. The handle copied above then turns
    // empty because the source itself has been destroyed.
    runSeconds(length + 0.3f);
    EXPECT_FALSE(source);
}

TEST_F(ScorePopups, StopsListeningWhenDisabled) {
    displayer->setEnabled(false);
    nearMiss(100, Side::Left);
    // The index moves with each label shown, so 0 means the near miss was not heard. After
    // switching on again it must reach 1 and not 2: the missed one is not made up for, and the
    // displayer listens once, not twice.
    EXPECT_EQ(displayer->index, 0);
    displayer->setEnabled(true);
    nearMiss(100, Side::Left);
    EXPECT_EQ(displayer->index, 1);
}

}  // namespace
