// How playback moves through time: clip ends, loops, pauses, time scale, restarts.
#include <gtest/gtest.h>

#include "engine/audio/AudioTestFixture.h"
#include "engine/core/Log.h"

using audiotest::AudioFixture;
using audiotest::makeClip;
using engine::AudioSource;

namespace {

using AudioPlayback = AudioFixture;

TEST_F(AudioPlayback, ClipAndOneShotEndExactlyAfterLengthOverPitch) {
    struct Case {
        // The end frame is length / (pitch * dt) rounded up: 1 s at pitch 2 and 1/60 s frames
        // needs 30, and 1 s in 0.3 s frames needs 4, since 3.33 is not whole.
        float length, pitch, dt;
        int frames;  // the frame in which the sound ends
    };
    // 0.3 s in 0.1 s frames sums to just under the clip's length in floats; it still ends
    // on the third frame.
    const Case cases[] = {{1.0f, 1.0f, 1.0f / 60.0f, 60}, {1.0f, 2.0f, 1.0f / 60.0f, 30},
                          {0.5f, 0.5f, 1.0f / 60.0f, 60}, {1.0f, 1.0f, 0.3f, 4},
                          {0.3f, 1.0f, 0.1f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " dt " << c.dt);
        auto clip = makeClip(c.length);
        AudioSource& s = makeSource("src", clip);
        s.setPitch(c.pitch);
        s.play();
        // A one-shot of the same clip runs alongside, to show that the source's pitch applies to
        // it too and that both end in the same frame.
        ASSERT_TRUE(s.playOneShot(clip));

        // Stops one frame short of the end, so the checks on both sides of the next frame pin the
        // end to exactly that frame.
        engine.runFrames(c.frames - 1, c.dt);
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(s.oneShotCount(), 1);
        EXPECT_NEAR(s.time(), (c.frames - 1) * c.dt * c.pitch, 1e-4);
        EXPECT_EQ(audio().mix().size(), 2u);

        engine.frame(c.dt);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.oneShotCount(), 0);
        EXPECT_EQ(s.time(), 0.0) << "a finished clip rewinds";
        EXPECT_TRUE(audio().mix().empty());
        // Gets rid of the source before the next row, since the mix is checked as a whole and a
        // leftover voice would spoil its count.
        engine.destroy(s.object());
        engine.frame(0.0f);
    }
}

TEST_F(AudioPlayback, LoopWrapsWithoutChangingTheVoice) {
    AudioSource& s = makeSource("loop", makeClip(1.0f));
    s.loop = true;
    s.play();
    // The id stands for one start of a sound. It must survive wrapping and change when play is
    // called again.
    const uint64_t id = voiceOf(s)->id;

    engine.runFrames(4, 0.3f);  // 1.2 s into a 1 s clip
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-5);
    ASSERT_TRUE(voiceOf(s));
    EXPECT_EQ(voiceOf(s)->id, id) << "wrapping is the same sound";
    EXPECT_TRUE(voiceOf(s)->loop);

    // From 0.2 s this reaches 5.55 s, which is five whole lengths and 0.55 s. Taking off a single
    // clip length would leave the position beyond the end.
    engine.frame(5.35f);  // a long stall wraps several times
    EXPECT_NEAR(s.time(), 0.55, 1e-4);

    s.play();  // playing again restarts: a new sound from the start
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_NE(voiceOf(s)->id, id);
}

TEST_F(AudioPlayback, TimeScaleZeroKeepsSoundGoingButTheGlobalPauseHoldsIt) {
    AudioSource& effect = makeSource("effect", makeClip(10.0f));
    AudioSource& music = makeSource("music", makeClip(10.0f));
    // Only the music is exempt from the global pause, so the two sources separate once it is set.
    music.ignoreListenerPause = true;
    effect.play();
    music.play();

    // Stops game time entirely; ten frames of 0.1 s must still move the sound by 1 s.
    engine.time().setTimeScale(0.0f);
    engine.runFrames(10, 0.1f);
    EXPECT_NEAR(effect.time(), 1.0, 1e-5) << "sound runs on real time";
    EXPECT_TRUE(voiceOf(effect));

    // A global pause leaves the source's own state alone: isPlaying stays true while the voice
    // leaves the mix and its time stands still.
    audio().setPaused(true);
    engine.runFrames(10, 0.1f);
    EXPECT_NEAR(effect.time(), 1.0, 1e-5) << "held by the pause";
    EXPECT_TRUE(effect.isPlaying()) << "paused by the listener, not stopped";
    EXPECT_FALSE(voiceOf(effect));
    EXPECT_NEAR(music.time(), 2.0, 1e-5);
    EXPECT_TRUE(voiceOf(music));

    // The held second is not caught up: the effect goes from 1.0 to 1.5 in the next five frames.
    audio().setPaused(false);
    engine.runFrames(5, 0.1f);
    EXPECT_NEAR(effect.time(), 1.5, 1e-5) << "carries on where it was held";
    EXPECT_TRUE(voiceOf(effect));
}

TEST_F(AudioPlayback, SourcePauseHoldsClipAndOneShotsUntilUnpaused) {
    auto clip = makeClip(2.0f);
    AudioSource& s = makeSource("s", clip);
    s.play();
    s.playOneShot(clip);
    engine.runFrames(5, 0.1f);

    s.pause();
    // Unlike the global pause, pausing the source itself makes isPlaying false, with isPaused
    // telling it apart from a stopped one.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    engine.runFrames(5, 0.1f);
    EXPECT_TRUE(audio().mix().empty());
    EXPECT_NEAR(s.time(), 0.5, 1e-5);

    s.unPause();
    engine.runFrames(5, 0.1f);
    // 0.5 s before the pause and 0.5 s after it; the five paused frames add nothing.
    EXPECT_NEAR(s.time(), 1.0, 1e-5);
    const auto mix = audio().mix();
    ASSERT_EQ(mix.size(), 2u);
    // The clip's voice comes first and the one-shot follows it, so index 1 is the one-shot.
    EXPECT_NEAR(mix[1].time, 1.0, 1e-5) << "the one-shot was held too";

    // Stopping is final where pausing is not: the one-shot is discarded along with the clip, and
    // the position returns to zero.
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioPlayback, PlayStartsFromASetTimeAndAnotherClipStopsTheOld) {
    auto first = makeClip(2.0f, "first");
    AudioSource& s = makeSource("s", first);
    // The time is set while the source is stopped, and play must start from it instead of
    // rewinding: 1.5 plus two frames of 0.1 s gives 1.7.
    ASSERT_TRUE(s.setTime(1.5));
    s.play();
    engine.runFrames(2, 0.1f);
    EXPECT_NEAR(s.time(), 1.7, 1e-5);

    s.setClip(first);
    EXPECT_TRUE(s.isPlaying()) << "the same clip again changes nothing";
    // A different clip ends playback and clears the position, which belonged to the old clip; the
    // new one does not start by itself.
    s.setClip(makeClip(1.0f, "second"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioPlayback, OverlappingOneShotsEndOnTheirOwn) {
    // One-shots bring their own clip, so a source without one can still play them.
    AudioSource& s = makeSource("s", nullptr);
    s.setVolume(0.8f);
    s.playOneShot(makeClip(1.0f, "long"), 0.5f);
    engine.runFrames(3, 0.1f);
    s.playOneShot(makeClip(0.5f, "short"));

    auto mix = audio().mix();
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_NE(mix[0].id, mix[1].id);
    // The one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4. The second was given no
    // scale and plays at the full 0.8.
    EXPECT_FLOAT_EQ(mix[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(mix[1].gain, 0.8f);
    EXPECT_NEAR(mix[0].time, 0.3, 1e-5);
    EXPECT_EQ(mix[1].time, 0.0);
    EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's clip";

    engine.runFrames(5, 0.1f);  // the short one is done at 0.8 s
    mix = audio().mix();
    ASSERT_EQ(mix.size(), 1u);
    EXPECT_EQ(mix[0].clip->name, "long");
    // Brings the total to ten frames, or 1 s, where the long clip ends.
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(s.oneShotCount(), 0);
}

TEST_F(AudioPlayback, WithoutAClipNothingPlaysAndItIsSaidOnce) {
    engine::LogCapture log;
    AudioSource& none = makeSource("none", nullptr);
    // A clip of zero length is treated like no clip at all: it never starts, and it is reported
    // just once.
    AudioSource& empty = makeSource("empty", makeClip(0.0f));
    for (int i = 0; i < 3; ++i) {
        none.play();  // a horn held down asks every frame
        empty.play();
        engine.frame(0.1f);
    }
    EXPECT_FALSE(none.isPlaying());
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(none.playOneShot(nullptr));
    EXPECT_TRUE(audio().mix().empty());
    // Three rounds of asking give one line from each source, and the null one-shot adds the third.
    EXPECT_EQ(log.lines().size(), 3u) << "one line per source, one for the one-shot";
}

TEST_F(AudioPlayback, DisablingStopsAndOnlyPlayOnAwakeRestarts) {
    auto clip = makeClip(5.0f);
    AudioSource& plain = makeSource("plain", clip);
    AudioSource& awake = makeSource("awake", clip);
    awake.playOnAwake = true;
    plain.play();
    awake.play();
    engine.runFrames(3, 0.1f);

    // The two sources are switched off in different ways, by component and by object, and both
    // must stop playback, not just hold it.
    plain.setEnabled(false);
    awake.object().setActive(false);
    EXPECT_FALSE(plain.isPlaying());
    EXPECT_FALSE(awake.isPlaying());
    EXPECT_TRUE(audio().mix().empty());

    // Begins after the switching off, so the one warning counted is the answer to play on a
    // disabled source.
    engine::LogCapture log;
    plain.play();
    EXPECT_FALSE(plain.isPlaying()) << "a disabled source can't play";
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);

    plain.setEnabled(true);
    awake.object().setActive(true);
    EXPECT_FALSE(plain.isPlaying()) << "does not resume by itself";
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_EQ(awake.time(), 0.0) << "playOnAwake starts from the beginning";
}

TEST_F(AudioPlayback, ACopyKeepsSettingsButPlaysOnItsOwn) {
    AudioSource& original = makeSource("original", makeClip(5.0f));
    original.setVolume(0.3f);
    original.setMinDistance(4.0f);
    original.loop = true;
    original.playOnAwake = true;
    original.ignoreListenerPause = true;
    original.play();
    // Moves the original 1 s ahead, so a copy that took over its position would show 1 and not 0.
    engine.runFrames(10, 0.1f);

    engine::SceneObject& copyObject = scene().instantiate(original.object());
    AudioSource* copy = copyObject.getComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy->minDistance(), 4.0f);
    EXPECT_TRUE(copy->loop);
    EXPECT_TRUE(copy->ignoreListenerPause);
    EXPECT_TRUE(copy->isPlaying()) << "playOnAwake";
    EXPECT_EQ(copy->time(), 0.0);
    ASSERT_TRUE(voiceOf(*copy));
    // Different ids keep the two voices apart in the mix although they play the same clip.
    EXPECT_NE(voiceOf(*copy)->id, voiceOf(original)->id);
}

}  // namespace
