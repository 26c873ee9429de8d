// What the mix says is heard: gains, distance, listeners, filters, who is in it, and
// how bad settings are turned away.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/audio/AudioTestFixture.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

using audiotest::AudioFixture;
using audiotest::makeClip;
using engine::AudioSource;

namespace {

using AudioMix = AudioFixture;

TEST_F(AudioMix, MasterVolumeScalesGainUnlessTheSourceIgnoresIt) {
    auto clip = makeClip(5.0f);
    AudioSource& effect = makeSource("effect", clip);
    AudioSource& music = makeSource("music", clip);
    effect.setVolume(0.8f);
    music.setVolume(0.8f);
    // Takes this source out of the master volume: the effect drops to 0.8 * 0.5 = 0.4 while the
    // music stays at 0.8.
    music.ignoreListenerVolume = true;
    effect.play();
    music.play();

    audio().setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(voiceOf(effect)->gain, 0.4f);
    EXPECT_FLOAT_EQ(voiceOf(music)->gain, 0.8f);

    audio().setMasterVolume(0.0f);
    // A voice with no gain is dropped from the mix, but the source's own state is separate and
    // playback continues.
    EXPECT_FALSE(voiceOf(effect)) << "silent sounds are left out";
    EXPECT_TRUE(effect.isPlaying()) << "but keep playing";
    EXPECT_FLOAT_EQ(voiceOf(music)->gain, 0.8f);

    // Muted before the master volume returns to 1, so the voice's absence can only be due to the
    // mute; otherwise it would be back at gain 0.8.
    effect.mute = true;
    audio().setMasterVolume(1.0f);
    EXPECT_FALSE(voiceOf(effect));
}

TEST_F(AudioMix, DistanceFollowsTheClampedInverseModelBlendedBySpatialBlend) {
    struct Case {
        float minD, maxD, distance, blend, gain;
    };
    // The expected gain is min / clamp(d, min, max), mixed with 1 by the blend. With min 2 and max
    // 10, a distance of 40 is clamped to 10 and gives 0.2. At distance 4 the model gives 0.5, and
    // a blend of 0.5 makes it 0.5 * 1 + 0.5 * 0.5 = 0.75.
    const Case cases[] = {
        {2, 10, 1, 1, 1.0f},       // inside the minimum distance: full volume
        {2, 10, 2, 1, 1.0f},       //
        {2, 10, 4, 1, 0.5f},       // min / d between the distances
        {2, 10, 8, 1, 0.25f},      //
        {2, 10, 40, 1, 0.2f},      // beyond the maximum it stays at min / max
        {2, 10, 8, 0, 1.0f},       // plain sound ignores distance
        {2, 10, 4, 0.5f, 0.75f},   // half-way blend
        {0, 0.5f, 3, 1, 1.0f},     // a zero reference distance does not attenuate (as OpenAL)
        {5, 2, 10, 1, 1.0f},       // nor does a maximum below the minimum
    };
    // The listener away from the origin and turned, so only the distance between them counts.
    ears->transform().setPosition({3, 1, -2});
    // The turn must not change any gain, as direction plays no part in attenuation.
    ears->transform().setRotation(engine::math::euler(0, 70, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minD << " max " << c.maxD << " d " << c.distance
                                        << " blend " << c.blend);
        // Offsets the source from the listener's position along a slanted unit vector, so the
        // distance is exactly the row's value although all three axes differ.
        const glm::vec3 at = glm::vec3(3, 1, -2) + glm::normalize(glm::vec3(1, 2, 2)) * c.distance;
        AudioSource& s = makeSource("s", makeClip(1.0f), at);
        s.setMinDistance(c.minD);
        s.setMaxDistance(c.maxD);
        s.setSpatialBlend(c.blend);
        // A volume below 1 shows that attenuation multiplies it: the row at distance 4 with full
        // blend ends at 0.5 * 0.5 = 0.25.
        s.setVolume(0.5f);
        s.play();
        auto v = voiceOf(s);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->gain, 0.5f * c.gain, 1e-5f);
        // Any blend above zero marks the voice as spatial, including the half-way one.
        EXPECT_EQ(v->spatial, c.blend > 0.0f);
        EXPECT_NEAR(glm::length(v->position - at), 0.0f, 1e-5f);
        // Destruction waits for the end of a frame, so an empty frame of zero length follows. It
        // clears the source away before the next row without moving time on.
        engine.destroy(s.object());
        engine.frame(0.0f);
    }
}

TEST_F(AudioMix, ListenerIsTheLastEnabledOneAndWithoutOneNothingIsHeard) {
    AudioSource& s = makeSource("s", makeClip(5.0f), {0, 0, 0});
    s.setSpatialBlend(1.0f);
    // With a minimum distance of 1, the listener added below at distance 4 hears 1 / 4 = 0.25, so
    // the gain tells which listener is in use.
    s.setMinDistance(1.0f);
    s.play();
    EXPECT_EQ(audio().listener(), ears->getComponent<engine::AudioListener>());

    engine::SceneObject& far = scene().createObject("Far ears");
    far.transform().setPosition({0, 0, 4});
    // Adding the component is enough to take over from the earlier listener, which stays enabled
    // and serves as the fallback.
    auto& farListener = far.addComponent<engine::AudioListener>();
    EXPECT_EQ(audio().listener(), &farListener);
    EXPECT_FLOAT_EQ(voiceOf(s)->gain, 0.25f);
    EXPECT_NEAR(audio().listenerPose()->position.z, 4.0f, 1e-6f);

    far.setActive(false);
    EXPECT_FLOAT_EQ(voiceOf(s)->gain, 1.0f) << "back to the one still enabled";

    // Capturing starts before the last listener goes, so the warning is counted whether the frame
    // or a later mix call raises it.
    engine::LogCapture log;
    engine.destroy(*ears);
    engine.frame(0.1f);
    EXPECT_EQ(audio().listener(), nullptr);
    EXPECT_FALSE(audio().listenerPose());
    EXPECT_TRUE(audio().mix().empty());
    // A further mix without a listener, to show that the warning is not repeated.
    audio().mix();
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << "said once, not every frame";
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1, 1e-5) << "playback goes on unheard";
}

TEST_F(AudioMix, DisabledInactiveAndDestroyedSourcesLeaveIt) {
    auto clip = makeClip(5.0f);
    AudioSource& disabled = makeSource("disabled", clip);
    AudioSource& inactive = makeSource("inactive", clip);
    AudioSource& destroyed = makeSource("destroyed", clip);
    AudioSource& parentGone = makeSource("child", clip);
    engine::SceneObject& parent = scene().createObject("parent");
    // Makes this source a child, so that it has to go when only its parent is destroyed.
    parentGone.transform().setParent(&parent.transform());
    AudioSource& stays = makeSource("stays", clip);
    for (AudioSource* s : {&disabled, &inactive, &destroyed, &parentGone, &stays}) s->play();
    ASSERT_EQ(audio().mix().size(), 5u);

    disabled.setEnabled(false);
    inactive.object().setActive(false);
    engine.destroy(destroyed.object());
    engine.destroy(parent);
    // Disabling and deactivating act at once, which takes 5 voices down to 3. The two being
    // destroyed are still heard until the frame ends.
    EXPECT_EQ(audio().mix().size(), 3u) << "destruction takes effect at the end of the frame";
    engine.frame(0.1f);

    const auto mix = audio().mix();
    ASSERT_EQ(mix.size(), 1u);
    EXPECT_EQ(mix[0].source, &stays);
    EXPECT_EQ(audio().sourceCount(), 1u) << "only enabled sources are tracked";
}

TEST_F(AudioMix, OrderedByPriorityAndCarryingPlaybackState) {
    auto clip = makeClip(5.0f);
    AudioSource& low = makeSource("low", clip, {1, 2, 3});
    AudioSource& high = makeSource("high", clip);
    // Lower numbers come first, so 1 goes ahead of 200 even though the other source was created
    // and played first.
    low.setPriority(200);
    high.setPriority(1);
    low.setPitch(1.5f);
    low.setDopplerLevel(0.5f);
    low.loop = true;
    low.play();
    high.play();
    engine.frame(0.2f);

    const auto mix = audio().mix();
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_EQ(mix[0].source, &high);
    const engine::Voice& v = mix[1];
    EXPECT_EQ(v.clip, clip);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
    EXPECT_FLOAT_EQ(v.dopplerLevel, 0.5f);
    EXPECT_EQ(v.priority, 200);
    // The position is in clip time, not real time: 0.2 s at pitch 1.5 is 0.3 s into the clip.
    EXPECT_NEAR(v.time, 0.3, 1e-5);
    EXPECT_TRUE(v.loop);
    EXPECT_FALSE(v.oneShot);
    EXPECT_FALSE(v.highPass);

    // At pitch zero the position cannot advance, so the voice is left out of the mix, much as a
    // silent one is.
    low.setPitch(0.0f);
    EXPECT_FALSE(voiceOf(low)) << "a frozen sound is not heard";
}

TEST_F(AudioMix, HighPassFilterOnTheSourceObjectReachesTheVoice) {
    AudioSource& s = makeSource("turbo", makeClip(5.0f));
    auto& filter = s.object().addComponent<engine::HighPassFilter>();
    EXPECT_FLOAT_EQ(filter.cutoffFrequency(), 5000.0f);
    EXPECT_FLOAT_EQ(filter.resonanceQ(), 1.0f);
    filter.setCutoffFrequency(10000.0f);
    filter.setResonanceQ(10.0f);
    s.play();
    // The filter belongs to the object, so both the clip's voice and the one-shot's must carry its
    // settings.
    s.playOneShot(makeClip(1.0f));

    for (const engine::Voice& v : audio().mix()) {
        ASSERT_TRUE(v.highPass);
        EXPECT_FLOAT_EQ(v.highPass->cutoffFrequency, 10000.0f);
        EXPECT_FLOAT_EQ(v.highPass->resonanceQ, 10.0f);
    }
    // Disabling the filter removes only the effect; the voice itself has to remain, now with no
    // high-pass settings.
    filter.setEnabled(false);
    EXPECT_FALSE(voiceOf(s)->highPass);
}

TEST_F(AudioMix, BadValuesAreRefusedOrClampedWithOneLogLine) {
    AudioSource& s = makeSource("s", makeClip(2.0f));
    auto& filter = s.object().addComponent<engine::HighPassFilter>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Getters return double so that float, int and double settings fit one table. The expected
    // values are exactly representable, which allows EXPECT_EQ on them later.
    struct Case {
        const char* what;
        std::function<bool()> set;
        std::function<double()> get;
        double expected;  // what is stored afterwards
        bool taken;       // accepted as given (no log line)
    };
    // The rows run in order on the same objects, so an expected value can come from an earlier
    // row: "volume NaN" keeps the 0.25 set just before it. NaN is refused and the old value stays,
    // while a finite value out of range is mostly clamped, as 1.5 becomes 1. Time is mixed: -1 is
    // refused and leaves 1.5, but 7 is clamped to the 2 s clip length. Infinity is accepted for
    // the maximum distance only.
    const Case cases[] = {
        {"volume ok", [&] { return s.setVolume(0.25f); }, [&] { return s.volume(); }, 0.25, true},
        {"volume NaN", [&] { return s.setVolume(nan); }, [&] { return s.volume(); }, 0.25, false},
        {"volume high", [&] { return s.setVolume(1.5f); }, [&] { return s.volume(); }, 1.0, false},
        {"volume low", [&] { return s.setVolume(-0.5f); }, [&] { return s.volume(); }, 0.0, false},
        {"pitch NaN", [&] { return s.setPitch(nan); }, [&] { return s.pitch(); }, 1.0, false},
        {"pitch inf", [&] { return s.setPitch(inf); }, [&] { return s.pitch(); }, 1.0, false},
        {"pitch negative", [&] { return s.setPitch(-2.0f); }, [&] { return s.pitch(); }, 0.0, false},
        {"min negative", [&] { return s.setMinDistance(-1.0f); }, [&] { return s.minDistance(); }, 0.0, false},
        {"min inf", [&] { return s.setMinDistance(inf); }, [&] { return s.minDistance(); }, 0.0, false},
        {"max inf", [&] { return s.setMaxDistance(inf); }, [&] { return s.maxDistance(); }, inf, true},
        {"max NaN", [&] { return s.setMaxDistance(nan); }, [&] { return s.maxDistance(); }, inf, false},
        {"blend high", [&] { return s.setSpatialBlend(2.0f); }, [&] { return s.spatialBlend(); }, 1.0, false},
        {"doppler high", [&] { return s.setDopplerLevel(9.0f); }, [&] { return s.dopplerLevel(); }, 5.0, false},
        {"priority high", [&] { return s.setPriority(300); }, [&] { return s.priority(); }, 256, false},
        {"priority low", [&] { return s.setPriority(-3); }, [&] { return s.priority(); }, 0, false},
        {"time ok", [&] { return s.setTime(1.5); }, [&] { return s.time(); }, 1.5, true},
        {"time NaN", [&] { return s.setTime(nan); }, [&] { return s.time(); }, 1.5, false},
        {"time negative", [&] { return s.setTime(-1.0); }, [&] { return s.time(); }, 1.5, false},
        {"time past end", [&] { return s.setTime(7.0); }, [&] { return s.time(); }, 2.0, false},
        {"master NaN", [&] { return audio().setMasterVolume(nan); }, [&] { return audio().masterVolume(); }, 1.0,
         false},
        {"master high", [&] { return audio().setMasterVolume(3.0f); }, [&] { return audio().masterVolume(); }, 1.0,
         false},
        {"cutoff low", [&] { return filter.setCutoffFrequency(1.0f); }, [&] { return filter.cutoffFrequency(); },
         10.0, false},
        {"resonance NaN", [&] { return filter.setResonanceQ(nan); }, [&] { return filter.resonanceQ(); }, 1.0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row makes the count its own: no line for a value taken as given,
        // one for a refused or clamped value.
        engine::LogCapture log;
        EXPECT_EQ(c.set(), c.taken);
        EXPECT_EQ(c.get(), c.expected);
        EXPECT_EQ(log.lines().size(), c.taken ? 0u : 1u);
    }

    engine::LogCapture log;
    // A volume scale that is not a number refuses the one-shot outright, so no voice is added.
    EXPECT_FALSE(s.playOneShot(makeClip(1.0f), nan));
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    AudioSource& clipless = makeSource("clipless", nullptr);
    // Without a clip there is no length to place the time in, so even an ordinary value is
    // refused. The count of 2 below includes the one-shot's line.
    EXPECT_FALSE(clipless.setTime(0.5));
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
