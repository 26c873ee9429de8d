// Exhaust smoke and backfire flames: the smoke's speed and throttle thresholds, the half
// second of pops after lifting at high revolutions, boost flames, a stopped engine, an
// exhaust without flames, and the settings switch that removes exhausts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/effects/VX_Exhaust.h"

using game::VX_CarControllerV3;
using game::VX_Exhaust;

namespace {

// build() lets the car start up for one frame and then switches its controller off; from there
// frame() writes speed, revs and throttle and runs a single frame, so the exhaust reacts to those
// numbers alone. Settings that should affect start-up have to be changed before build(), and the
// exhaust's own fields after it.
class VX_ExhaustTest : public vehicletest::CarWorld {
protected:
    VX_ExhaustTest() {
        auto pop = std::make_shared<engine::AudioClip>();
        pop->name = "TestPop";
        pop->samples.assign(4410, 0.3f);  // 0.1 s
        // The settings name the clip, so it has to be in the registry before a car is built. The
        // destructor removes it because the registry is shared with other tests.
        engine::ClipRegistry::instance().add("TestPop", pop);
        settings().exhaustFlameClips = {{"TestPop"}};
    }
    ~VX_ExhaustTest() override { engine::ClipRegistry::instance().remove("TestPop"); }

    // A car with an exhaust (and a flame system with its light unless withFlame is false),
    // whose controller is then held still so the test sets the state the exhaust reads.
    void build(bool withFlame = true) {
        // The smoke system and the exhaust sit on the same object, with the flame below it and the
        // light below the flame. Only exhaust->flame is linked here; the light is left for the
        // exhaust to find.
        made = makeCar({}, {1, 0, 0, 0}, [&](VX_CarControllerV3& car) {
            auto& pipe = car.scene().createObject("Exhaust", &car.object());
            smoke = &pipe.addComponent<engine::ParticleSystem>();
            exhaust = &pipe.addComponent<VX_Exhaust>();
            if (!withFlame) return;
            auto& f = car.scene().createObject("Flame", &pipe);
            flame = &f.addComponent<engine::ParticleSystem>();
            auto& glow = car.scene().createObject("Flame Light", &f);
            flameLight = &glow.addComponent<engine::Light>();
            exhaust->flame = flame;
        });
        // This frame runs with the controller still on, so the car and its exhaust start normally
        // before the state is frozen.
        frames(1);
        car().setEnabled(false);
        car().stopAllRoutines();  // a gear change would hold the throttle at 0
        // With its routine stopped, a gear change caught halfway would have nothing left to clear
        // this flag.
        car().changingGear = false;
        car().direction = 1;
        car().engineRunning = true;
        car().fuelInput = 1.0f;
        car().minGasInput = 0.0f;
        car().useExhaustFlame = true;
    }
    VX_CarControllerV3& car() { return *made.car; }
    // Runs one frame with this state.
    void frame(float speed, float rpm, float gas) {
        // These values last through the frame only because build() disabled the controller, which
        // would otherwise work them out anew.
        car().speed = speed;
        car().engineRPM = rpm;
        car().gasInput = gas;
        frames(1);
    }
    engine::AudioSource* flameSound() {
        // Looks up container and sound name as one path below the exhaust object, and gives null
        // when no such source was made, which the test without a flame relies on.
        engine::Transform* t = smoke->transform().find(std::string(game::VX_CreateAudioSource::kContainerName) + "/" +
                                                       VX_Exhaust::kFlameSoundName);
        return t ? t->object().getComponent<engine::AudioSource>() : nullptr;
    }

    vehicletest::TestCar made;
    engine::ParticleSystem* smoke = nullptr;
    engine::ParticleSystem* flame = nullptr;
    engine::Light* flameLight = nullptr;
    VX_Exhaust* exhaust = nullptr;
};

TEST_F(VX_ExhaustTest, SmokeThinsWithAClosedThrottleAndStopsAtHighSpeed) {
    build();
    // Both limits are tried on either side: 149 smokes and 150 does not, and a throttle of 0.05
    // still counts as closed while 0.06 does not. The zeros in the rows without smoke are fillers
    // that are not compared.
    struct Case {
        float speed, gas;
        bool on;
        float rate, startSpeed, startSize;
    } cases[] = {
        {149.0f, 0.0f, true, 5.0f, 0.5f, 2.5f},  {149.0f, 0.05f, true, 5.0f, 0.5f, 2.5f},
        {149.0f, 0.06f, true, 50.0f, 2.5f, 5.0f}, {0.0f, 1.0f, true, 50.0f, 2.5f, 5.0f},
        {150.0f, 0.0f, false, 0, 0, 0},          {200.0f, 1.0f, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h, throttle " << c.gas);
        frame(c.speed, 2000.0f, c.gas);
        EXPECT_EQ(smoke->emission, c.on);
        // Rate, speed and size are only compared while the smoke is on.
        if (!c.on) continue;
        EXPECT_FLOAT_EQ(smoke->rateOverTime, c.rate);
        EXPECT_FLOAT_EQ(exhaust->emissionRate, c.rate);
        EXPECT_FLOAT_EQ(smoke->startSpeed.min, c.startSpeed);
        EXPECT_FLOAT_EQ(smoke->startSpeed.max, c.startSpeed);
        EXPECT_FLOAT_EQ(smoke->startSize.max, c.startSize);
    }
}

TEST_F(VX_ExhaustTest, TheSmokeArtsScaleSizesThePuffsButNotTheirRateOrSpeed) {
    build();
    // A quarter of the usual sizes: 2.5 x 0.25 = 0.625 with the throttle closed and 5 x 0.25 =
    // 1.25 with it open. Rate and speed keep the figures of the test above.
    exhaust->smokeSizeScale = 0.25f;
    struct Case {
        float gas, rate, startSpeed, startSize;
    } cases[] = {{0.0f, 5.0f, 0.5f, 0.625f}, {1.0f, 50.0f, 2.5f, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gas);
        frame(100.0f, 2000.0f, c.gas);
        EXPECT_FLOAT_EQ(smoke->rateOverTime, c.rate);
        EXPECT_FLOAT_EQ(smoke->startSpeed.max, c.startSpeed);
        EXPECT_FLOAT_EQ(smoke->startSize.min, c.startSize);
        EXPECT_FLOAT_EQ(smoke->startSize.max, c.startSize);
    }
}

TEST_F(VX_ExhaustTest, LiftingAt5200RpmPopsForHalfASecondThenWaitsForTheNextLift) {
    build();
    // Time on the throttle readies the burst without lighting it, although the revs are already in
    // the band.
    for (int i = 0; i < 5; ++i) frame(100.0f, 5200.0f, 1.0f);
    EXPECT_FALSE(flame->emission) << "no flames on the throttle";
    float burning = 0.0f;
    // Each burning frame adds one step of 0.02 s, so half a second is about 25 frames. The
    // tolerance of 0.03 allows one frame more or less.
    for (int i = 0; i < 100; ++i) {  // two seconds lifted
        frame(100.0f, 5200.0f, 0.0f);
        if (flame->emission) burning += vehicletest::kStep;
    }
    EXPECT_NEAR(burning, 0.5f, 0.03f);
    EXPECT_FALSE(flame->emission);
    EXPECT_EQ(flameLight->intensity(), 0.0f);

    frame(100.0f, 5200.0f, 0.2f);  // a little throttle does not start a new burst
    EXPECT_FALSE(flame->emission);
    frame(100.0f, 5200.0f, 0.25f);  // opening to a quarter does, once lifted again
    frame(100.0f, 5200.0f, 0.0f);
    EXPECT_TRUE(flame->emission);
    EXPECT_EQ(flame->startColor, exhaust->flameColor);
    EXPECT_EQ(flameLight->color, exhaust->flameColor);
    // The brightness is checked only as a band from 0.75 to 3, with a small margin for rounding at
    // either end.
    EXPECT_GE(flameLight->intensity(), 0.75f - 1e-5f);
    EXPECT_LE(flameLight->intensity(), 3.0f + 1e-5f);
    ASSERT_NE(flameSound(), nullptr);
    EXPECT_TRUE(flameSound()->isPlaying());
}

TEST_F(VX_ExhaustTest, FlamesNeedTheRevBandAndTheCarsExhaustFlameSwitch) {
    build();
    // Both ends of the band count as inside: 5000 and 5500 burn, 4999 and 5501 do not. The last
    // row has revs in the band, so only the car's switch can hold its flames back.
    struct Case {
        float rpm;
        bool flames;
        bool useExhaustFlame;
    } cases[] = {{4999.0f, false, true}, {5000.0f, true, true}, {5500.0f, true, true},
                 {5501.0f, false, true}, {5200.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        car().useExhaustFlame = c.useExhaustFlame;
        // Without this frame on the throttle, the cases would share one burst and a later one
        // could find its half second already partly used.
        frame(100.0f, c.rpm, 1.0f);  // a fresh burst
        frame(100.0f, c.rpm, 0.0f);
        EXPECT_EQ(flame->emission, c.flames);
    }
}

TEST_F(VX_ExhaustTest, BoostingBurnsBlueWhateverTheRevs) {
    build();
    car().useNOS = true;
    car().NoS = 100.0f;
    car().boostInput = 2.5f;
    // 60 frames are 1.2 s, well past the length of a lift burst. The throttle is open and 3000 rpm
    // is outside the band, so the boost alone must be keeping the flame alight.
    for (int i = 0; i < 60; ++i) frame(100.0f, 3000.0f, 1.0f);
    EXPECT_TRUE(flame->emission) << "still burning after more than half a second";
    EXPECT_EQ(flame->startColor, exhaust->boostFlameColor);
    EXPECT_EQ(flameLight->color, exhaust->boostFlameColor);
}

TEST_F(VX_ExhaustTest, AStoppedEngineNeitherSmokesNorBurns) {
    build();
    // The preview burns at 1000 rpm and without a lift, so the test needs no burst that could run
    // out by itself.
    exhaust->previewFlames = true;
    frame(50.0f, 1000.0f, 0.0f);
    ASSERT_TRUE(flame->emission);
    ASSERT_TRUE(flameSound()->isPlaying());
    // The next frame repeats the same speed, revs and throttle, so the stopped engine is the only
    // change. The assertions above make sure there was a flame and a sound to stop.
    car().engineRunning = false;
    frame(50.0f, 1000.0f, 0.0f);
    EXPECT_FALSE(smoke->emission);
    EXPECT_FALSE(flame->emission);
    EXPECT_EQ(flameLight->intensity(), 0.0f);
    EXPECT_FALSE(flameSound()->isPlaying());
}

TEST_F(VX_ExhaustTest, TheFlameSoundIsMadeOnTheExhaustWithItsDistances) {
    build();
    // No flame has burned yet, so the source must come from start-up and not from the first pop.
    engine::AudioSource* pops = flameSound();
    ASSERT_NE(pops, nullptr);
    EXPECT_EQ(exhaust->flameSource.get(), pops);
    EXPECT_FLOAT_EQ(pops->minDistance(), 10.0f);
    EXPECT_FLOAT_EQ(pops->maxDistance(), 25.0f);
    EXPECT_FALSE(pops->loop);
    EXPECT_FALSE(pops->isPlaying());
    ASSERT_TRUE(pops->clip());
    EXPECT_EQ(pops->clip()->name, "TestPop");
    // build() never sets this link, so the exhaust must have found the light below its flame.
    EXPECT_EQ(exhaust->flameLight.get(), flameLight);
    EXPECT_EQ(flameLight->renderMode, engine::LightRenderMode::ForceVertex);
}

TEST_F(VX_ExhaustTest, AnExhaustWithoutAFlameOnlySmokes) {
    build(false);
    car().useNOS = true;
    car().NoS = 100.0f;
    // First a boost and then a lift at 5200 rpm: both ways to a flame are tried, and neither may
    // need the missing system or create a sound for it.
    car().boostInput = 2.5f;
    frame(100.0f, 5200.0f, 1.0f);
    frame(100.0f, 5200.0f, 0.0f);
    EXPECT_TRUE(smoke->emission);
    EXPECT_EQ(flameSound(), nullptr);
    EXPECT_FALSE(exhaust->flameSource);
}

TEST_F(VX_ExhaustTest, ExhaustsRemoveThemselvesWhenParticleEffectsAreOff) {
    // Has to come before build(), whose first frame already starts the exhaust.
    settings().dontUseAnyParticleEffects = true;
    build();
    frames(1);
    // Searched by name from the car root because the smoke and exhaust pointers may refer to
    // objects that are gone by now.
    EXPECT_EQ(made.root->transform().find("Exhaust"), nullptr);
}

}  // namespace
