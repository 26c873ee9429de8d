/*
 * Plays animation clips on a small panel by stepping the engine's frames and checks the animated
 * values, the end signal and looping. The fixture builds the panel, its title and the player, then
 * registers one clip. A test starts it with play(), lets runFrames() advance time and reads the
 * result back through x() and alpha(), while the names of ended clips collect in `finished`.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipPlayer.h"
#include "tests/engine/ui/UiFixture.h"

using engine::AnimationCurve;
using engine::SceneObject;
using engine::ui::CanvasGroup;
using engine::ui::ClipPlayer;
using engine::ui::ClipProperty;
using engine::ui::RectTransform;
using engine::ui::UiClip;
using uitest::UiFixture;

namespace {

struct UiClips : UiFixture {
    UiClips() {
        SceneObject& canvas = makeCanvas().object();
        panel = &makeRect("panel", canvas, {960, 540}, {800, 400});
        title = &makeRect("title", *panel, {400, 350}, {300, 60});
        // Tracks with an empty target name drive the panel that holds the player; "title" names
        // its child.
        player = &panel->addComponent<ClipPlayer>();
        // Slides in from the left while fading in, and drops the title from above, in half a second.
        player->addClip(UiClip{"open",
                               {{"", ClipProperty::PositionX, AnimationCurve::linear(0, -1000, 0.5f, 960)},
                                {"", ClipProperty::Alpha, AnimationCurve::linear(0, 0, 0.5f, 1)},
                                {"title", ClipProperty::PositionY, AnimationCurve::linear(0, 500, 0.5f, 350)}}});
        player->finished.subscribe([this](const std::string& name) { finished.push_back(name); });
    }
    float x() const { return panel->getComponent<RectTransform>()->anchoredPosition().x; }
    // The fixture adds no CanvasGroup itself; the player supplies one for the alpha track, so read
    // this after play("open").
    float alpha() const { return panel->getComponent<CanvasGroup>()->alpha(); }

    SceneObject* panel = nullptr;
    SceneObject* title = nullptr;
    ClipPlayer* player = nullptr;
    std::vector<std::string> finished;
};

TEST_F(UiClips, AClipAnimatesPositionAndAlphaOverTimeAndEnds) {
    ASSERT_TRUE(player->play("open"));
    EXPECT_FLOAT_EQ(x(), -1000.0f) << "the first frame applies at once";
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "a canvas group is added for the alpha track";
    EXPECT_TRUE(player->isPlaying("open"));

    // Halfway through the half second, x is -1000 + 0.5 x 1960 = -20 and the title has dropped 75
    // of its 150 units, to 425.
    engine.runFrames(15, 1.0f / 60.0f);  // a quarter of a second
    EXPECT_NEAR(x(), -20.0f, 1.0f);
    EXPECT_NEAR(alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(title->getComponent<RectTransform>()->anchoredPosition().y, 425.0f, 1.0f);
    EXPECT_TRUE(finished.empty());

    // 35 frames make about 0.58 s, past the clip's 0.5 s, so the values must hold at the last key.
    engine.runFrames(20, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(), 960.0f) << "ends exactly on the last key";
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(finished, (std::vector<std::string>{"open"}));
    engine.runFrames(10);
    EXPECT_EQ(finished.size(), 1u) << "the end is reported once";
}

TEST_F(UiClips, RealTimeClipsRunWhileTheGameIsFrozenAndLoopsWrap) {
    engine.time().setTimeScale(0.0f);
    player->play("open");
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(), -1000.0f) << "scaled time stands still";
    player->useRealTime = true;
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(), 960.0f);
    EXPECT_EQ(finished.size(), 1u);

    // The last field makes the clip loop. It runs although the time scale is still 0, because
    // useRealTime stays set from above.
    UiClip pulse{"pulse", {{"title", ClipProperty::ScaleX, AnimationCurve::linear(0, 1, 1, 2)}}, true};
    player->addClip(pulse);
    player->play("pulse");
    engine.runFrames(75, 1.0f / 60.0f);  // 1.25 s into a 1 s loop
    // 1.25 s wraps to 0.25 s, giving a scale of 1 + 0.25; without the wrap it would hold at 2.
    EXPECT_NEAR(title->getComponent<RectTransform>()->localScale().x, 1.25f, 0.01f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(finished.size(), 1u) << "a loop never ends by itself";

    engine::LogCapture capture;
    EXPECT_FALSE(player->play("nope"));
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(player->isPlaying("pulse")) << "an unknown name leaves the current clip playing";
}

}  // namespace
