/*
 * Checks how sounds are attached to an owner object: where a new source sits in the hierarchy,
 * which settings it gets, when it starts and when it is removed. Tests make sources through the
 * static factory calls, then read the component and, through voiceOf, the voice that is sounding
 * for it. Where an outcome depends on time passing, the test steps the engine between the call and
 * the check. A shared car serves as owner in each test, and its sound container is looked up by
 * name.
 */
#include "game/vehicle/VX_CreateAudioSource.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/audio/AudioTestFixture.h"
#include "engine/audio/HighPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

using audiotest::makeClip;
using engine::AudioSource;
using engine::Handle;
using engine::SceneObject;
using game::VX_CreateAudioSource;

namespace {

// A car-like owner away from the origin, turned and scaled, so placement mistakes show.
struct VX_CreateAudioSourceTest : audiotest::AudioFixture {
    VX_CreateAudioSourceTest() : car(scene().createObject("Car")) {
        car.transform().setPosition({10, 0, 5});
        car.transform().setRotation(engine::math::euler(0, 90, 0));
        car.transform().setLocalScale({2, 2, 2});
    }
    // Null until a source has been made on this owner, so tests assert on the result before using
    // it.
    SceneObject* containerOf(SceneObject& owner) const {
        engine::Transform* t = owner.transform().find(VX_CreateAudioSource::kContainerName);
        return t ? &t->object() : nullptr;
    }
    int containerCount(SceneObject& owner) const {
        // Counts direct children by name, because find() yields a single transform and would hide
        // a second container.
        int n = 0;
        for (engine::Transform* c : owner.transform().children())
            n += c->object().name() == VX_CreateAudioSource::kContainerName;
        return n;
    }
    SceneObject& car;
};

// Compares per component with a tolerance, since positions pass through the car's rotation and
// scale in floating point.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(VX_CreateAudioSourceTest, SourceSitsOnItsOwnerUnderAllAudioSources) {
    auto clip = makeClip(2.0f);
    // After the owner and name come minimum distance, maximum distance, volume, clip, loop, play
    // now and destroy after finished.
    AudioSource* s = VX_CreateAudioSource::NewAudioSource(car, "Engine Sound", 2.0f, 5.0f, 0.7f, clip, true, true,
                                                          false);
    ASSERT_NE(s, nullptr);
    SceneObject* container = containerOf(car);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(s->object().name(), "Engine Sound");
    EXPECT_EQ(s->object().parent(), container);
    // The container must add no offset or turn of its own; otherwise the source would drift from
    // the car's world pose checked below.
    EXPECT_TRUE(near(container->transform().localPosition(), glm::vec3(0.0f)));
    EXPECT_LT(engine::math::angle(container->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_TRUE(near(s->transform().position(), car.transform().position()));
    EXPECT_LT(engine::math::angle(s->transform().rotation(), car.transform().rotation()), 1e-3f);

    // Priority 1 and the Doppler level of 0.5 below are not passed in the call, so these checks
    // pin values the caller does not choose.
    EXPECT_EQ(s->priority(), 1);
    EXPECT_FLOAT_EQ(s->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 5.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_EQ(s->clip(), clip);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->dopplerLevel(), 0.5f);
    EXPECT_TRUE(s->playOnAwake);
    EXPECT_TRUE(s->isPlaying());

    car.transform().setPosition({0, 0, 40});
    // Asserted first because the next line dereferences the voice. The test steps no frame between
    // moving the car and reading the voice position.
    ASSERT_TRUE(voiceOf(*s));
    EXPECT_TRUE(near(voiceOf(*s)->position, {0, 0, 40})) << "it rides along with its owner";

    // Three seconds runs past the end of the 2 s clip, so the source must have looped and must not
    // have been removed.
    engine.runSeconds(3.0f);
    EXPECT_TRUE(s->isPlaying()) << "kept when not destroyAfterFinished";
}

TEST_F(VX_CreateAudioSourceTest, CallsOnOneOwnerShareOneContainer) {
    AudioSource* a = VX_CreateAudioSource::NewAudioSource(car, "Wind", 1, 10, 0, makeClip(1), true, true, false);
    AudioSource* b = VX_CreateAudioSource::NewAudioSource(car, "Brake", 1, 10, 0, makeClip(1), true, true, false);
    SceneObject& other = scene().createObject("Other car");
    AudioSource* c = VX_CreateAudioSource::NewAudioSource(other, "Wind", 1, 10, 0, makeClip(1), true, true, false);

    EXPECT_EQ(containerCount(car), 1);
    EXPECT_EQ(a->object().parent(), b->object().parent());
    EXPECT_EQ(containerOf(car)->transform().childCount(), 2);
    // The same source name on another car still lands in that car's own container.
    EXPECT_EQ(c->object().parent(), containerOf(other));

    // Only a direct child counts: a container deeper down is not the owner's.
    SceneObject& bodyOnly = scene().createObject("Body only");
    // Puts a container two levels below the owner. If the call reused it, the count of direct
    // children below would be 0 instead of 1.
    SceneObject& body = scene().createObject("Body", &bodyOnly);
    scene().createObject(VX_CreateAudioSource::kContainerName, &body);
    VX_CreateAudioSource::NewAudioSource(bodyOnly, "Horn", 5, 50, 1, makeClip(1), true, false, false);
    EXPECT_EQ(containerCount(bodyOnly), 1);
}

TEST_F(VX_CreateAudioSourceTest, BothDistancesZeroMakesAPlainSound) {
    struct Case {
        float minD, maxD, blend;
    };
    // A zero minimum alone is not enough for a plain sound: 0..0.5 still gives blend 1, and only
    // 0..0 gives blend 0.
    const Case cases[] = {{0, 0, 0}, {0, 0.5f, 1}, {5, 20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minD << ".." << c.maxD);
        AudioSource* s = VX_CreateAudioSource::NewAudioSource(car, "s", c.minD, c.maxD, 1, makeClip(1), false, true,
                                                              false);
        EXPECT_EQ(s->spatialBlend(), c.blend);
        ASSERT_TRUE(voiceOf(*s));
        EXPECT_EQ(voiceOf(*s)->spatial, c.blend > 0.0f);
    }
}

TEST_F(VX_CreateAudioSourceTest, NotPlayingNowWaitsForPlay) {
    AudioSource* s = VX_CreateAudioSource::NewAudioSource(car, "Bomb Timer", 1, 10, 0.25f, makeClip(1), false, false,
                                                          false);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FALSE(s->isPlaying());
    // Steps a frame to show that no start was merely postponed; the voice appears once play() is
    // called.
    engine.frame(0.1f);
    EXPECT_FALSE(voiceOf(*s));
    s->play();
    EXPECT_TRUE(voiceOf(*s));
}

TEST_F(VX_CreateAudioSourceTest, OnAnInactiveOwnerPlayNowStartsOnActivation) {
    car.setActive(false);
    // Capturing starts before the call so that anything logged while creating the source on an
    // inactive owner is seen.
    engine::LogCapture log;
    AudioSource* s = VX_CreateAudioSource::NewAudioSource(car, "Engine Sound", 2, 5, 1, makeClip(1), true, true, false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.lines().empty()) << "not a fault: it plays when the owner wakes";
    car.setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(VX_CreateAudioSourceTest, AOneShotWithoutAClipGoesAtTheEndOfTheFrame) {
    // Held by handle because the source is destroyed during the test: the handle then tests false,
    // where a raw pointer would dangle.
    Handle<AudioSource> s =
        VX_CreateAudioSource::NewAudioSource(car, "Crash Sound AudioSource", 5, 20, 1, nullptr, false, true, true);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isPlaying());
    // A frame of zero length is enough, so the removal depends on the frame ending and not on time
    // passing.
    engine.frame(0.0f);
    EXPECT_FALSE(s);
    ASSERT_NE(containerOf(car), nullptr) << "the container stays for the next source";
    EXPECT_EQ(containerOf(car)->transform().childCount(), 0);
}

TEST_F(VX_CreateAudioSourceTest, AOneShotWithAClipIsGoneJustAfterItsLength) {
    const float dt = 1.0f / 60.0f;
    // If the lifetime were measured from time 0, the source would go 7 frames early, after 23 of
    // its own frames instead of 30.
    engine.runFrames(7, dt);  // created mid-run, not at time 0
    Handle<AudioSource> s = VX_CreateAudioSource::NewAudioSource(car, "Engine Start AudioSource", 5, 10, 1,
                                                                 makeClip(0.5f), false, true, true);
    // 29 frames at 1/60 s come to about 0.483 s, just short of the 0.5 s clip.
    engine.runFrames(29, dt);
    ASSERT_TRUE(s) << "still there before its length has passed";
    EXPECT_TRUE(s->isPlaying());
    engine.frame(dt);  // 30 frames: 0.5 s
    EXPECT_FALSE(s);
}

TEST_F(VX_CreateAudioSourceTest, HighPassFilterGoesOnTheSourceObject) {
    VX_CreateAudioSource::NewHighPassFilter(nullptr, 10000.0f, 10);  // nothing to do, nothing breaks

    AudioSource* s = VX_CreateAudioSource::NewAudioSource(car, "Turbo Sound AudioSource", 0.1f, 0.5f, 1, makeClip(1),
                                                          true, true, false);
    // The source is already playing when the filter is added, so the highPass check below shows
    // that a live voice picks it up.
    VX_CreateAudioSource::NewHighPassFilter(s, 10000.0f, 10);
    auto* filter = s->object().getComponent<engine::HighPassFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 10000.0f);
    EXPECT_FLOAT_EQ(filter->resonanceQ(), 10.0f);
    ASSERT_TRUE(voiceOf(*s));
    EXPECT_TRUE(voiceOf(*s)->highPass);
}

}  // namespace
