// The car's sounds: the sources made at set-up, the engine layers, wind, the horn or
// siren chosen from the stored flag, and the turbo's pressure.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/Prefs.h"
#include "game/race/settings/StoredValueCodec.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/controller/CarFixture.h"

using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

engine::ClipPtr testClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(44100, 0.1f);
    return clip;
}

class VX_CarControllerV3Sound : public CarWorld {
protected:
    // The siren goes through two steps: the registry holds the clip under a name, and the
    // properties file gives that name. Both are in place before a test makes its car. The clips
    // are member initialisers, so they exist by the time this body runs.
    VX_CarControllerV3Sound() {
        engine::ClipRegistry::instance().add("TestSiren", siren);
        root_.write(game::BL_BrisklaneProperties::kResourcePath,
                    R"({"type": "BL_BrisklaneProperties", "sirenAudioClip": "TestSiren"})");
    }
    // The registry is shared by the whole process, so the entry is taken out again to keep it from
    // later tests.
    ~VX_CarControllerV3Sound() override { engine::ClipRegistry::instance().remove("TestSiren"); }

    // The clips are assigned in the callback, since set-up builds the sources from them.
    TestCar carWithClips() {
        return makeCar({}, {1, 0, 0, 0}, [this](VX_CarControllerV3& car) {
            car.hornClip = horn;
            car.engineClipOn = testClip("on");
            car.engineClipOff = testClip("off");
            car.engineClipIdle = testClip("idle");
        });
    }
    // Looks through the direct children of the car's sound container. A missing container and a
    // missing source both give null, which lets tests check that a source was not made.
    engine::AudioSource* source(const TestCar& c, const std::string& name) {
        engine::Transform* all = c.root->transform().find(game::VX_CreateAudioSource::kContainerName);
        if (!all) return nullptr;
        for (engine::Transform* t : all->children())
            if (t->object().name() == name) return t->object().getComponent<engine::AudioSource>();
        return nullptr;
    }

    engine::ClipPtr siren = testClip("TestSiren");
    engine::ClipPtr horn = testClip("horn");
};

TEST_F(VX_CarControllerV3Sound, SetUpMakesTheLoopSourcesWithTheirDistancesAndVolumes) {
    TestCar c = carWithClips();
    struct Case {
        const char* name;
        float minDistance, maxDistance, volume;
        bool loop;
    };
    // The loops start silent and are raised later by the updates. The horn is the exception: it
    // stands at full volume and is controlled by playing and stopping it.
    for (const Case& k : {Case{"Engine Sound On AudioSource", 5, 50, 0, true},
                          Case{"Engine Sound Off AudioSource", 5, 25, 0, true},
                          Case{"Engine Sound Idle AudioSource", 5, 25, 0, true},
                          Case{"Reverse Sound AudioSource", 1, 10, 0, true}, Case{"Wind Sound AudioSource", 1, 10, 0, true},
                          Case{"Brake Sound AudioSource", 1, 10, 0, true},
                          Case{"Horn/Siren Sound AudioSource", 5, 50, 1, true}}) {
        engine::AudioSource* s = source(c, k.name);
        ASSERT_NE(s, nullptr) << k.name;
        EXPECT_EQ(s->minDistance(), k.minDistance) << k.name;
        EXPECT_EQ(s->maxDistance(), k.maxDistance) << k.name;
        EXPECT_EQ(s->volume(), k.volume) << k.name;
        EXPECT_EQ(s->loop, k.loop) << k.name;
    }
    EXPECT_EQ(source(c, "NOS Sound AudioSource"), nullptr) << "nitrous sources come with useNOS only";
    EXPECT_EQ(source(c, "Turbo Sound AudioSource"), nullptr);
}

TEST_F(VX_CarControllerV3Sound, EngineLayersFollowRevolutionsAndThrottle) {
    TestCar c = carWithClips();
    // Longer than the one-second start, so the engine is running.
    seconds(1.2f);
    VX_CarControllerV3& car = *c.car;
    ASSERT_TRUE(car.engineRunning);
    car.canControl = false;  // hold the inputs still
    // A shift in progress, a gas cut or a minimum throttle would each change the throttle that the
    // layers respond to.
    car.changingGear = false;
    car.cutGas = false;
    car.minGasInput = 0.0f;

    // The revolutions are set by hand and the sound update is called directly. Running a frame in
    // between would let the car compute its own figure.
    car.engineRPM = 3500.0f;
    car.gasInput = 1.0f;
    car.ApplyEngineSound(0.0f);
    EXPECT_FLOAT_EQ(car.engineSoundIdle->volume(), 0.0f) << "idle is silent at half the red line";
    // All three layers share one pitch, which rises from 0.75 at zero revolutions to 1.25 at 3500.
    for (auto* layer : {&car.engineSoundOn, &car.engineSoundOff, &car.engineSoundIdle})
        EXPECT_FLOAT_EQ((*layer)->pitch(), 1.25f);
    // Full throttle gives the On layer 0.85 and leaves the Off layer at 0.05.
    EXPECT_FLOAT_EQ(car.engineSoundOn->volume(), 0.85f);
    EXPECT_FLOAT_EQ(car.engineSoundOff->volume(), 0.05f);
    EXPECT_TRUE(car.engineSoundOn->isPlaying());

    car.engineRPM = 0.0f;
    car.gasInput = 0.0f;
    car.ApplyEngineSound(0.0f);
    // At zero revolutions the idle layer is at its loudest, the reverse of the case above.
    EXPECT_FLOAT_EQ(car.engineSoundIdle->volume(), 0.85f);
    EXPECT_FLOAT_EQ(car.engineSoundOn->pitch(), 0.75f);

    car.KillEngine();
    car.ApplyEngineSound(0.0f);
    EXPECT_FALSE(car.engineSoundOn->isPlaying() || car.engineSoundOff->isPlaying() || car.engineSoundIdle->isPlaying())
        << "with a 0.02 s step a stopped engine falls silent in one update";
}

TEST_F(VX_CarControllerV3Sound, WindRisesWithSpeedToItsMaximumAt300) {
    TestCar c = carWithClips();
    struct Case {
        float speed, volume;
    };
    // The volume is proportional up to 300, so 150 gives half of 0.1. The 400 case shows that it
    // is held there.
    for (const Case& k : {Case{0.0f, 0.0f}, Case{150.0f, 0.05f}, Case{300.0f, 0.1f}, Case{400.0f, 0.1f}}) {
        c.car->speed = k.speed;
        // Called without a frame, so the speed just written is the one used.
        c.car->Sounds();
        EXPECT_FLOAT_EQ(c.car->windSound->volume(), k.volume) << k.speed;
        // The pitch is checked as a range, not as an exact value.
        EXPECT_GE(c.car->windSound->pitch(), 0.9f);
        EXPECT_LE(c.car->windSound->pitch(), 1.0f);
    }
}

TEST_F(VX_CarControllerV3Sound, TheStoredSirenFlagAtSetUpChoosesTheSirenForTheHorn) {
    // The flag is read while the car is being set up, so it must be stored before the car is made.
    game::StoredValueCodec::setBool(game::Prefs(engine), "TestCarSirenAttached", true);
    TestCar withSiren = carWithClips();
    EXPECT_EQ(withSiren.car->hornSound->clip(), siren);
    game::StoredValueCodec::setBool(game::Prefs(engine), "TestCarSirenAttached", false);
    EXPECT_EQ(withSiren.car->hornSound->clip(), siren) << "a later change does not swap the clip";
    // The second car is made after the flag is cleared, and gets the ordinary horn.
    TestCar withHorn = carWithClips();
    EXPECT_EQ(withHorn.car->hornSound->clip(), horn);

    // The high beam sounds it.
    withHorn.car->highBeamHeadLightsOn = true;
    frames(1);
    EXPECT_TRUE(withHorn.car->hornSound->isPlaying());
    withHorn.car->highBeamHeadLightsOn = false;
    // The horn follows the flag in both directions, so it stops in the step after the beam goes
    // off.
    frames(1);
    EXPECT_FALSE(withHorn.car->hornSound->isPlaying());
}

TEST_F(VX_CarControllerV3Sound, TurboSourceComesOnDemandAndPressureFollowsThrottle) {
    TestCar c = carWithClips();
    seconds(1.2f);
    // Turned on after set-up, so the source has to be created by a later step.
    c.car->useTurbo = true;
    frames(1);
    ASSERT_NE(source(c, "Turbo Sound AudioSource"), nullptr);
    // This source arrives together with the turbo one, although the test does not turn on useNOS.
    ASSERT_NE(source(c, "NOS Blow"), nullptr);
    c.car->NGear = true;
    c.car->useRevLimiter = false;
    c.car->gasInput = 1.0f;
    seconds(1.0f);
    // After a second of full throttle the pressure is close to its ceiling of 30 and must not pass
    // it.
    EXPECT_GT(c.car->turboBoost, 29.0f);
    EXPECT_LE(c.car->turboBoost, 30.0f);
    c.car->KillEngine();  // no throttle (not even the creep throttle) and falling revolutions
    seconds(1.0f);
    // Only a drop below the earlier level is required, not a particular rate of fall.
    EXPECT_LT(c.car->turboBoost, 29.0f);
}

}  // namespace
