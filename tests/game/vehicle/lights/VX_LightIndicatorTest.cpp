// Indicator lamps: which side blinks, the hazard lights' one-second rhythm on the car's
// shared timer, the timer's reset when the switch goes off, and the one tick per blink.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "tests/game/vehicle/lights/LampCar.h"

using game::VX_CarControllerV3;
using lamptest::LampType;
using On = VX_CarControllerV3::IndicatorsOn;

namespace {

// Tests set indicatorsOn on the car, run time forward and read the lamps' intensities and the tick
// sources back. The clip is registered and named in the settings before a car exists, and removed
// afterwards because the registry is shared.
class VX_LightIndicators : public lamptest::LampWorld {
protected:
    VX_LightIndicators() {
        auto tick = std::make_shared<engine::AudioClip>();
        tick->name = "TestTick";
        tick->samples.assign(2205, 0.2f);  // 0.05 s
        engine::ClipRegistry::instance().add("TestTick", tick);
        settings().indicatorClip.name = "TestTick";
    }
    ~VX_LightIndicators() override { engine::ClipRegistry::instance().remove("TestTick"); }

    // Left, middle and right lamps at the front.
    lamptest::LampCar threeLamps() {
        // The lamps differ only in their sideways position, -0.8, 0 and 0.8, so that is what must
        // decide the side each one blinks for.
        return lampCar({{"Left", LampType::Indicator, {-0.8f, 0.6f, 2.0f}},
                        {"Middle", LampType::Indicator, {0.0f, 0.6f, 2.0f}},
                        {"Right", LampType::Indicator, {0.8f, 0.6f, 2.0f}}});
    }
    std::vector<engine::AudioSource*> tickSources(const lamptest::LampCar& lc) {
        std::vector<engine::AudioSource*> out;
        // The container hangs below the car root, and only its direct children with the indicator
        // sound's name are collected. A car without a container gives an empty list, not a
        // failure.
        engine::Transform* all = lc.car.root->transform().find(game::VX_CreateAudioSource::kContainerName);
        if (!all) return out;
        for (engine::Transform* t : all->children())
            if (t->object().name() == game::VX_Light::kIndicatorSoundName)
                out.push_back(t->object().getComponent<engine::AudioSource>());
        return out;
    }
};

TEST_F(VX_LightIndicators, ATurnSignalBlinksItsOwnSideAndALampInTheMiddleBlinksForEither) {
    struct Case {
        On on;
        bool blinks[3];  // left, middle, right
    } cases[] = {
        {On::Right, {false, true, true}},
        {On::Left, {true, true, false}},
        {On::All, {true, true, true}},
        {On::Off, {false, false, false}},
    };
    lamptest::LampCar lc = threeLamps();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.on));
        // One frame with the switch off sets the shared timer back, so the 0.3 s below count from
        // the start of a blink. Otherwise a case could begin in the dark half left by the one
        // before.
        lc.car.car->indicatorsOn = On::Off;
        frames(1);  // a fresh cycle
        lc.car.car->indicatorsOn = c.on;
        seconds(0.3f);  // well inside the on half
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(lc.lamps[i]->name());
            if (c.blinks[i])
                EXPECT_GT(lc.intensity(i), 0.9f);
            else
                EXPECT_LT(lc.intensity(i), 0.01f);
        }
    }
}

TEST_F(VX_LightIndicators, HazardLightsBlinkEveryLampOncePerSecondWithOneTickEach) {
    lamptest::LampCar lc = threeLamps();
    // A frame with the indicators off lets the lamps start and make their tick source, and gives a
    // dark lamp to begin from.
    frames(1);
    lc.car.car->indicatorsOn = On::All;
    std::vector<double> switchedOff;
    int ticks = 0;
    float before = lc.intensity(0);
    bool wasFalling = false;
    bool wasPlaying = false;
    const std::vector<engine::AudioSource*> sources = tickSources(lc);
    ASSERT_EQ(sources.size(), 1u) << "one tick source for all indicators of the car";
    for (int i = 0; i < 175; ++i) {  // 3.5 s
        frames(1);
        const float now = lc.intensity(0);
        const bool falling = now < before;
        // Going dark is a fade over several frames, so only its first falling frame is noted. In
        // 3.5 s that happens after about 0.5, 1.5 and 2.5 s, hence three entries, one second
        // apart.
        if (falling && !wasFalling) switchedOff.push_back(engine.time().time());
        wasFalling = falling;
        before = now;
        for (size_t k = 1; k < 3; ++k) EXPECT_FLOAT_EQ(lc.intensity(k), now) << "every lamp blinks together";
        // The timer wraps before it reaches a full second, so this holds after any frame.
        EXPECT_LT(lc.car.car->indicatorTimer, 1.0f);
        const bool playing = sources[0]->isPlaying();
        // Counts the changes from silent to playing. The clip lasts 0.05 s and blinks are a second
        // apart, so the source falls silent between two ticks and none are merged.
        if (playing && !wasPlaying) ++ticks;
        wasPlaying = playing;
    }
    ASSERT_EQ(switchedOff.size(), 3u);
    EXPECT_NEAR(switchedOff[1] - switchedOff[0], 1.0, 0.03);
    EXPECT_NEAR(switchedOff[2] - switchedOff[1], 1.0, 0.03);
    EXPECT_EQ(ticks, 4) << "one tick at the start of each on half (0, 1, 2 and 3 s)";
}

TEST_F(VX_LightIndicators, SwitchingOffRestartsTheTimerSoTheNextBlinkBeginsLit) {
    lamptest::LampCar lc = threeLamps();
    frames(1);
    lc.car.car->indicatorsOn = On::All;
    seconds(0.7f);  // in the dark half
    EXPECT_LT(lc.intensity(0), 0.2f);
    lc.car.car->indicatorsOn = On::Off;
    frames(1);
    EXPECT_EQ(lc.car.car->indicatorTimer, 0.0f);
    lc.car.car->indicatorsOn = On::All;
    // Had the timer run on from about 0.7, it would now stand near 0.95, still in the dark half.
    // Only a restart from zero puts 0.25 s inside the lit half.
    seconds(0.25f);
    EXPECT_GT(lc.intensity(0), 0.9f);
}

TEST_F(VX_LightIndicators, IndicatorsUseTheCarsTickSourceWhenItHasOne) {
    lamptest::LampCar lc = lampCar({{"Left", LampType::Indicator, {-0.8f, 0.6f, 2.0f}}},
                                   [](VX_CarControllerV3& car) {
                                       // Made while the car is being built, so it is there before
                                       // the lamp starts and looks for a source. The reach of 6
                                       // serves as its mark in the check below.
                                       game::VX_CreateAudioSource::NewAudioSource(
                                           car.object(), game::VX_Light::kIndicatorSoundName, 2.0f, 6.0f, 0.5f,
                                           nullptr, false, false, false);
                                   });
    frames(1);
    const std::vector<engine::AudioSource*> sources = tickSources(lc);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(lc.lamps[0]->indicatorSound.get(), sources[0]);
    EXPECT_FLOAT_EQ(sources[0]->maxDistance(), 6.0f) << "the car's own source, not a new one";
}

}  // namespace
