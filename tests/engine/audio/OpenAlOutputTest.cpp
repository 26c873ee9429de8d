// The OpenAL output renders the model's mix into memory through a loopback device, and
// the tests listen to the samples: loudness, tone, panning and pitch.
#include "engine/audio/OpenAlOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;
constexpr float kFrame = 1.0f / kFps;
// 44100 / 60 divides evenly to 735, so the audio pulled for one game frame lasts as long as that
// frame. A rate that left a remainder would let the output drift behind the model over a long run.
constexpr int kSamplesPerFrame = kRate / kFps;

// Makes a clip sampled at kRate, so pitch 1 needs no resampling. The frequencies and lengths used
// in these tests give whole numbers of cycles (440 Hz for 2 s is 880), so a looping clip joins its
// end to its start without a click that would disturb the measurements.
engine::ClipPtr sine(float hz, float seconds = 2.0f, float amplitude = 0.5f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "sine " + std::to_string(hz);
    clip->sampleRate = kRate;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        clip->samples[static_cast<size_t>(i)] =
            amplitude * std::sin(2.0f * engine::math::kPi * hz * static_cast<float>(i) / kRate);
    return clip;
}

// Stereo samples, split for listening.
struct Heard {
    // Both channels must have the same length, because mono() sizes its result by the left one and
    // indexes the right one with it. run() keeps this by pushing one sample to each in turn.
    std::vector<float> left, right;

    std::vector<float> mono() const {
        std::vector<float> m(left.size());
        for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (left[i] + right[i]);
        return m;
    }
    // The sum is kept in double because tens of thousands of small squares would lose precision in
    // float. An empty stretch counts as silence instead of dividing by zero.
    static float rms(const std::vector<float>& s) {
        double sum = 0.0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    float rms() const { return rms(mono()); }
    // Amplitude of one frequency (a single DFT bin over the whole stretch).
    float tone(float hz) const {
        // The samples are correlated with both a cosine and a sine, so the unknown phase of the
        // tone does not matter. The factor 2 / N turns the sum into an amplitude: a sine of
        // amplitude 0.5 reads about 0.5, where rms() would read about 0.35.
        const std::vector<float> m = mono();
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < m.size(); ++i) {
            const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / kRate;
            re += m[i] * std::cos(phase);
            im += m[i] * std::sin(phase);
        }
        return m.empty() ? 0.0f : static_cast<float>(2.0 * std::hypot(re, im) / static_cast<double>(m.size()));
    }
    // Frequency from the rising zero crossings, timed between samples.
    float frequency() const {
        const std::vector<float> m = mono();
        // -1 marks that no crossing has been found yet; a real crossing time is at least 0.
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (size_t i = 1; i < m.size(); ++i)
            if (m[i - 1] < 0.0f && m[i] >= 0.0f) {
                // Places the crossing on the straight line between the two samples. With -0.01 at
                // sample 9 and 0.03 at sample 10 the result is 9 + 0.01 / 0.04 = 9.25.
                const double t = static_cast<double>(i - 1) + m[i - 1] / (m[i - 1] - m[i]);
                if (first < 0.0) first = t;
                last = t;
                ++crossings;
            }
        // n crossings enclose n - 1 periods: 11 crossings spread over 1000 samples give 10 * 44100
        // / 1000 = 441 Hz. Fewer than two enclose no period, so the result is 0.
        return crossings > 1 ? static_cast<float>((crossings - 1) * kRate / (last - first)) : 0.0f;
    }
};

// Members are initialised before the constructor body runs, so the loopback output already exists
// when the body checks it. ADD_FAILURE is used there because the fatal ASSERT macros return from
// the function, which a constructor does not allow.
struct OpenAlOutputTest : ::testing::Test {
    OpenAlOutputTest() {
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        ears = &engine.scene().createObject("Ears");
        ears->addComponent<engine::AudioListener>();
        if (output->silent()) ADD_FAILURE() << "OpenAL's loopback device did not open";
    }

    engine::AudioSystem& audio() { return engine.service<engine::AudioSystem>(); }

    // Makes a stopped, looping source, by default at the listener's own position. Looping matters
    // because several run() calls may follow one play(), and the clip must not end between them.
    engine::AudioSource& source(const std::string& name, engine::ClipPtr clip, glm::vec3 position = glm::vec3(0.0f)) {
        engine::SceneObject& o = engine.scene().createObject(name);
        o.transform().setPosition(position);
        auto& s = o.addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.setClip(std::move(clip));
        return s;
    }

    // Runs the game and the output side by side for `seconds`, keeping what was heard
    // after the first `settle` seconds.
    Heard run(float seconds, float settle = 0.05f) {
        Heard h;
        const int frames = static_cast<int>(std::lround(seconds * kFps));
        for (int f = 0; f < frames; ++f) {
            // The order matters: the engine advances the model, render() passes the resulting mix
            // to the output, and only then is one frame of samples pulled. Pulling first would
            // return sound from the previous state.
            engine.frame(kFrame);
            output->render(audio(), kFrame);
            const std::vector<float> block = output->renderSamples(kSamplesPerFrame);
            // The settling frames are still simulated and rendered, only not recorded. At 60
            // frames per second, 0.05 s drops frames 0 to 2, so run(0.3f) keeps 15 of its 18
            // frames, or 0.25 s of sound.
            if (static_cast<float>(f) * kFrame < settle) continue;
            // The block is interleaved, left then right, so the loop steps by two.
            for (size_t i = 0; i + 1 < block.size(); i += 2) {
                h.left.push_back(block[i]);
                h.right.push_back(block[i + 1]);
            }
        }
        return h;
    }

    engine::Engine engine;
    engine::SceneObject* ears = nullptr;
    // Declared after the engine, so it is destroyed before it. One test replaces it with an output
    // that has fewer sources.
    std::unique_ptr<engine::OpenAlOutput> output = engine::OpenAlOutput::loopback(kRate);
};

TEST_F(OpenAlOutputTest, APlayingSourceIsHeardAndAStoppedOneIsNot) {
    engine::AudioSource& s = source("Engine", sine(440.0f));
    EXPECT_LT(run(0.2f).rms(), 1e-3f) << "nothing plays yet";

    s.play();
    const Heard playing = run(0.5f);
    EXPECT_GT(playing.rms(), 0.2f);  // a 0.5 sine has an RMS of 0.35
    EXPECT_NEAR(playing.frequency(), 440.0f, 2.0f);

    s.setVolume(0.25f);
    // Volume scales the amplitude, and RMS scales along with it, so the ratio to the earlier level
    // is the volume itself.
    EXPECT_NEAR(run(0.3f).rms() / playing.rms(), 0.25f, 0.03f) << "the voice's gain reaches OpenAL";

    s.stop();
    EXPECT_LT(run(0.2f).rms(), 1e-3f);
    EXPECT_EQ(output->voiceCount(), 0u);
}

TEST_F(OpenAlOutputTest, TheGlobalPauseSilencesAllButSourcesThatIgnoreIt) {
    engine::AudioSource& music = source("Music", sine(440.0f));
    engine::AudioSource& click = source("Click", sine(1000.0f));
    // Two different frequencies let tone() tell the sources apart in one mix, which a plain
    // loudness check could not do.
    click.ignoreListenerPause = true;
    music.play();
    click.play();

    const Heard both = run(0.3f);
    EXPECT_GT(both.tone(440.0f), 0.2f);
    EXPECT_GT(both.tone(1000.0f), 0.2f);

    audio().setPaused(true);
    const Heard paused = run(0.3f);
    EXPECT_LT(paused.tone(440.0f), 0.01f);
    EXPECT_GT(paused.tone(1000.0f), 0.2f);

    audio().setPaused(false);
    EXPECT_GT(run(0.3f).tone(440.0f), 0.2f);
}

TEST_F(OpenAlOutputTest, PitchTwoDoublesTheFrequency) {
    engine::AudioSource& s = source("Engine", sine(440.0f));
    s.setPitch(2.0f);
    s.play();
    const Heard h = run(0.5f);
    EXPECT_NEAR(h.frequency(), 880.0f, 4.0f);
    // The old tone must also be gone. Measuring only the new one would miss an output that mixed
    // both.
    EXPECT_GT(h.tone(880.0f), 10.0f * h.tone(440.0f));
}

TEST_F(OpenAlOutputTest, DistanceAttenuatesAsTheModelSaysAndNoMore) {
    engine::AudioSource& s = source("Car", sine(440.0f), {0.0f, 0.0f, 2.0f});
    s.setSpatialBlend(1.0f);
    s.setMinDistance(1.0f);
    // Both positions, 2 m and 40 m, lie between the minimum and the maximum distance, so the ratio
    // is taken on the sloping part of the curve.
    s.setMaxDistance(500.0f);
    s.play();
    const float near = run(0.3f).rms();
    s.transform().setPosition({0.0f, 0.0f, 40.0f});
    const float far = run(0.3f).rms();

    // The model's inverse distance: 1/2 at 2 m, 1/40 at 40 m. OpenAL applying its own
    // attenuation on top would make the ratio 400.
    EXPECT_GT(near, 0.1f);
    EXPECT_NEAR(near / far, 20.0f, 2.0f);
}

TEST_F(OpenAlOutputTest, ASourceOnTheListenersRightIsLouderOnTheRight) {
    struct Case {
        glm::vec3 source;
        float listenerYaw;  // degrees
        bool right;
    };
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0.0f, true},
        {{-5.0f, 0.0f, 0.0f}, 0.0f, false},
        {{5.0f, 0.0f, 0.0f}, 180.0f, false},  // facing back, +x is on the left
        {{0.0f, 0.0f, 5.0f}, 90.0f, false},   // facing +x, the road ahead is on the left
    };
    engine::AudioSource& s = source("Car", sine(440.0f));
    s.setSpatialBlend(1.0f);
    // The source stays 5 m away, inside the minimum distance, so distance does not lower the level
    // and only direction decides the balance.
    s.setMinDistance(10.0f);
    s.play();
    for (const Case& c : cases) {
        s.transform().setPosition(c.source);
        ears->transform().setRotation(engine::math::euler(0.0f, c.listenerYaw, 0.0f));
        // The source keeps playing from one case to the next. The longer settling time drops the
        // first six frames after the jump, so the previous case's panning is not measured.
        const Heard h = run(0.2f, 0.1f);
        const float l = Heard::rms(h.left);
        const float r = Heard::rms(h.right);
        if (c.right) {
            EXPECT_GT(r, 2.0f * l) << c.source.x << "," << c.source.z << " yaw " << c.listenerYaw;
        } else {
            EXPECT_GT(l, 2.0f * r) << c.source.x << "," << c.source.z << " yaw " << c.listenerYaw;
        }
    }
}

TEST_F(OpenAlOutputTest, TheHighPassFilterCutsBassMuchMoreThanTreble) {
    // Each tone is heard dry, then through the filter at its default cut-off.
    auto through = [this](float hz, bool filtered) {
        // A new source is made for each measurement, so the filter is the only difference between
        // the two runs of a tone, and dividing them cancels the clip's own level.
        engine::AudioSource& s = source("Tone", sine(hz));
        if (filtered) s.object().addComponent<engine::HighPassFilter>();
        s.play();
        const float level = run(0.4f, 0.1f).tone(hz);
        engine.destroy(s.object());
        // Three frames let the engine and the output finish with the destroyed source before the
        // next tone is measured. They all fall within the default settling time, so nothing is
        // recorded.
        run(0.05f);
        return level;
    };
    // C++ does not fix which side of the division runs first. That is harmless here, as each call
    // builds and removes its own source.
    const float bass = through(50.0f, true) / through(50.0f, false);
    const float treble = through(5000.0f, true) / through(5000.0f, false);
    EXPECT_LT(bass, 0.5f);
    EXPECT_GT(bass, 0.05f) << "moderate, not gone";
    EXPECT_GT(treble, 0.8f);
}

TEST_F(OpenAlOutputTest, DopplerFollowsTheSourcesMotionScaledByItsLevel) {
    struct Case {
        float level;
        float speed;  // m/s, positive towards the listener
    };
    // The cases cover approach, retreat, half effect and no effect. With a speed of sound near 343
    // m/s, 440 Hz becomes about 489, 400, 463 and 440 Hz.
    const Case cases[] = {{1.0f, 34.33f}, {1.0f, -34.33f}, {0.5f, 34.33f}, {0.0f, 34.33f}};
    for (const Case& c : cases) {
        engine::AudioSource& s = source("Car", sine(440.0f, 2.0f), {0.0f, 0.0f, 100.0f});
        s.setSpatialBlend(1.0f);
        s.setMinDistance(500.0f);  // no attenuation in the range it drives through
        s.setDopplerLevel(c.level);
        s.play();
        Heard h;
        for (int f = 0; f < 30; ++f) {
            // The source moves about 0.57 m before each frame, so its motion reaches the output as
            // a steady change of position. Moving it only once would give a single jump and no
            // lasting velocity.
            s.transform().setPosition(s.transform().position() - glm::vec3(0.0f, 0.0f, c.speed * kFrame));
            const Heard step = run(kFrame, 0.0f);
            if (f < 5) continue;  // the first frames have no velocity yet
            // The single-frame pieces are joined in order into one continuous wave, because one
            // frame holds too few periods of 440 Hz for an accurate frequency.
            h.left.insert(h.left.end(), step.left.begin(), step.left.end());
            h.right.insert(h.right.end(), step.right.begin(), step.right.end());
        }
        const float expected = 440.0f * engine::OpenAlOutput::kSpeedOfSound /
                               (engine::OpenAlOutput::kSpeedOfSound - c.level * c.speed);
        EXPECT_NEAR(h.frequency(), expected, 3.0f) << "level " << c.level << " speed " << c.speed;
        engine.destroy(s.object());
        run(0.05f);
    }
}

TEST_F(OpenAlOutputTest, PlaybackFollowsTheModelWhenItJumps) {
    // First second 300 Hz, second second 1200 Hz.
    auto clip = std::make_shared<engine::AudioClip>(*sine(300.0f, 1.0f));
    // Appending the second tone puts the change exactly at 1.0 s, sample 44100 of the joined clip.
    const std::vector<float> high = sine(1200.0f, 1.0f)->samples;
    clip->samples.insert(clip->samples.end(), high.begin(), high.end());
    engine::AudioSource& s = source("Tape", clip);
    s.loop = false;
    s.play();
    EXPECT_GT(run(0.2f).tone(300.0f), 0.2f);
    // The model has played about 0.2 s here. An output that kept its own position would still be
    // in the 300 Hz half, while 1.2 s lies in the other half with enough left for the next run.
    s.setTime(1.2);
    const Heard after = run(0.3f);
    EXPECT_GT(after.tone(1200.0f), 0.2f);
    EXPECT_LT(after.tone(300.0f), 0.05f);
}

TEST_F(OpenAlOutputTest, SuspendedOutputIsSilentAndPicksUpWhereTheModelIs) {
    engine::AudioSource& s = source("Engine", sine(440.0f));
    s.play();
    EXPECT_GT(run(0.2f).rms(), 0.2f);
    output->setSuspended(true);
    // run() goes on calling engine.frame() while the output is suspended, so the source keeps
    // playing in the model and needs no second play() afterwards.
    EXPECT_LT(run(0.3f).rms(), 1e-3f);
    output->setSuspended(false);
    EXPECT_GT(run(0.2f).rms(), 0.2f);
}

TEST_F(OpenAlOutputTest, VoicesShareOneBufferPerClipAndFreeItWithTheClip) {
    {
        // The clip is local to this block, so the test's own reference ends at the closing brace.
        // Otherwise the clip would stay alive and its buffer could not be expected to go.
        engine::ClipPtr clip = sine(440.0f, 0.5f);
        engine::AudioSource& a = source("A", clip);
        engine::AudioSource& b = source("B", clip);
        a.play();
        b.play();
        a.playOneShot(clip);
        run(0.1f);
        // The voices are the clip of each source and the one-shot on the first. The 0.1 s run is
        // shorter than the 0.5 s clip, so the one-shot has not ended yet.
        EXPECT_EQ(output->voiceCount(), 3u);
        EXPECT_EQ(output->bufferCount(), 1u);
        engine.destroy(a.object());
        engine.destroy(b.object());
    }
    run(0.1f);
    EXPECT_EQ(output->voiceCount(), 0u);
    EXPECT_EQ(output->bufferCount(), 0u);
}

TEST_F(OpenAlOutputTest, MoreVoicesThanSourcesKeepsTheMostImportant) {
    // The new output is opened before the assignment destroys the old one. Its second argument
    // allows a single source for the two voices that follow.
    output = engine::OpenAlOutput::loopback(kRate, 1);
    engine::AudioSource& background = source("Background", sine(440.0f));
    engine::AudioSource& horn = source("Horn", sine(1000.0f));
    background.setPriority(200);
    // A lower number is more important, so the horn at 10 takes the only source although the
    // background started first.
    horn.setPriority(10);
    background.play();
    horn.play();
    const Heard h = run(0.3f);
    EXPECT_GT(h.tone(1000.0f), 0.2f);
    EXPECT_LT(h.tone(440.0f), 0.01f);
}

TEST(OpenAlOutputSilent, AMissingDeviceRunsSilentWithOneLogLine) {
    // The capture must exist before the output is constructed, because the expected line is logged
    // when the device fails to open.
    engine::LogCapture log;
    engine::OpenAlOutput output("no such sound device");
    EXPECT_TRUE(output.silent());

    engine::Engine e;
    e.registerScene(0, {"Empty", {}});
    e.loadSceneNow(0);
    e.scene().createObject("Ears").addComponent<engine::AudioListener>();
    auto& s = e.scene().createObject("Engine").addComponent<engine::AudioSource>();
    s.setClip(sine(440.0f, 0.5f));
    s.loop = true;
    s.play();
    for (int i = 0; i < 30; ++i) {
        e.frame(kFrame);
        output.render(e.service<engine::AudioSystem>(), kFrame);
    }
    output.setSuspended(true);
    output.setSuspended(false);
    EXPECT_EQ(output.voiceCount(), 0u);
    // Four stereo frames are eight samples, and a silent output still returns the full count as
    // zeros.
    EXPECT_EQ(output.renderSamples(4), std::vector<float>(8, 0.0f));
    // Exactly one line is expected after 30 rendered frames and a suspend and resume, so none of
    // those calls may log the failure again.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("running silent"));
}

}  // namespace
