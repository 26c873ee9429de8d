/*
 * Steps an Engine by hand with chosen frame lengths to check coroutine routines, timed message
 * invokes and the engine clock. The Runner component supplies routines that record a mark or count
 * a tick as they pass their waits; the Routines fixture puts one Runner on an object in an empty
 * scene, and its tests start routines, step frames and compare the record. Both clocks move by the
 * length given to frame or runFrames, not by the wall clock, so exact marks and counts can be
 * expected. The last test builds its own Engine and checks the delta cap, the physics step count
 * and the refused settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using engine::Engine;
using engine::Routine;
using engine::SceneObject;

namespace {

// Records (label, scaled time, real time) each time a routine passes a point.
struct Runner : engine::ComponentT<Runner> {
    struct Mark {
        std::string label;
        double time;
        double real;
    };
    std::vector<Mark> marks;
    void mark(std::string label) {
        marks.push_back({std::move(label), time().time(), time().realtimeSinceStartup()});
    }

    // The two waits run on different clocks, so changing the time scale between them shows which
    // clock each one follows.
    Routine scaledThenReal() {
        mark("begin");
        co_await engine::wait(1.0f);
        mark("scaled");
        co_await engine::waitRealtime(1.0f);
        mark("real");
    }
    Routine frames() {
        mark("f0");
        co_await engine::nextFrame();
        mark("f1");
        co_await engine::nextPhysicsStep();
        // The label is chosen when the routine resumes, so it tells whether the resumption itself
        // came from inside a physics step.
        mark(time().inPhysicsStep() ? "step" : "not-in-step");
    }
    Routine inner() {
        co_await engine::wait(0.5f);
        mark("inner");
    }
    // Awaiting another routine holds this one back until the inner one has finished, so "inner"
    // must be marked before "outer".
    Routine outer() {
        co_await inner();
        mark("outer");
    }
    // Never finishes by itself, so when it disappears from the engine something else must have
    // ended it.
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
    Routine throws() {
        co_await engine::nextFrame();
        throw std::runtime_error("boom");
    }
    // Shared by all running copies of forever(): two copies add 2 per frame.
    int ticks = 0;
    void awake() override {
        // Registers a factory under a name, so startRoutine("Forever") can make a new coroutine on
        // each call. Passing a routine object with a label, as other tests do, needs no
        // registration.
        onRoutine("Forever", [this] { return forever(); });
    }
};

struct Routines : ::testing::Test {
    Routines() {
        engine.registerScene(0, {"Empty", {}});
        // The scene must be loaded before engine.scene() is used below; loadSceneNow does it
        // without waiting for a frame.
        engine.loadSceneNow(0);
        object = &engine.scene().createObject("runner");
        runner = &object->addComponent<Runner>();
    }
    Engine engine;
    // Both pointers refer to things held by the engine's scene, so a test must not use them once
    // the object has been destroyed.
    SceneObject* object;
    Runner* runner;
    // Stays under the 1/3 s cap on a frame's delta, so no frame is shortened and ten frames make
    // one second.
    static constexpr float kDt = 0.1f;
};

TEST_F(Routines, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsDoNot) {
    runner->startRoutine(runner->scaledThenReal(), "seq");
    ASSERT_EQ(runner->marks.size(), 1u) << "a routine runs at once up to its first wait";
    // Uses up 0.5 s of the 1 s wait. The 50 frozen frames add 5 s of real time and no scaled time,
    // so five more frames at scale 1 are still needed to reach 1.0.
    engine.runFrames(5, kDt);
    engine.time().setTimeScale(0.0f);
    engine.runFrames(50, kDt);
    EXPECT_EQ(runner->marks.size(), 1u) << "frozen: the scaled wait cannot end";
    engine.time().setTimeScale(1.0f);
    engine.runFrames(5, kDt);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_NEAR(runner->marks[1].time, 1.0, 1e-6);

    engine.time().setTimeScale(0.0f);
    engine.runFrames(10, kDt);
    ASSERT_EQ(runner->marks.size(), 3u) << "the real-time wait ends while frozen";
    EXPECT_NEAR(runner->marks[2].real - runner->marks[1].real, 1.0, 1e-6);
    // Scaled time stood still between the two marks although a full real second passed.
    EXPECT_NEAR(runner->marks[2].time, runner->marks[1].time, 1e-9);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, NextFrameAndNextPhysicsStep) {
    runner->startRoutine(runner->frames());
    // Resumes the routine from nextFrame and leaves it waiting for a physics step, which the
    // second empty frame does not bring either.
    engine.frame(0.0f);  // no physics step in a zero-length frame
    ASSERT_EQ(runner->marks.size(), 2u);
    engine.frame(0.0f);
    EXPECT_EQ(runner->marks.size(), 2u);
    engine.frame(0.02f);
    ASSERT_EQ(runner->marks.size(), 3u);
    EXPECT_EQ(runner->marks[2].label, "step");
}

TEST_F(Routines, NestedRoutinesRunToTheirEnd) {
    runner->startRoutine(runner->outer());
    engine.runFrames(10, kDt);
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[0].label, "inner");
    EXPECT_EQ(runner->marks[1].label, "outer");
}

TEST_F(Routines, StopByNameAllAtOnceAndOnDeactivation) {
    runner->startRoutine("Forever");
    runner->startRoutine(runner->forever(), "other");
    engine.runFrames(3, kDt);
    // Each start runs up to the first wait and adds one tick, giving 2; three frames with two
    // routines add 6, giving 8. With one of them stopped, the next frame adds 1, giving 9.
    EXPECT_EQ(runner->ticks, 2 + 2 * 3);
    runner->stopRoutine("Forever");
    EXPECT_TRUE(runner->isRunning("other"));
    EXPECT_FALSE(runner->isRunning("Forever"));
    engine.runFrames(1, kDt);
    EXPECT_EQ(runner->ticks, 9);

    object->setActive(false);
    engine.runFrames(3, kDt);
    EXPECT_EQ(runner->ticks, 9) << "deactivating the object ends its routines";
    object->setActive(true);
    engine.runFrames(1, kDt);
    EXPECT_EQ(runner->ticks, 9) << "and they do not come back";

    engine::LogCapture log;
    object->setActive(false);
    // A start on an inactive object is refused with -1 and one error line, even though the name is
    // registered.
    EXPECT_EQ(runner->startRoutine("Forever"), -1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
    runner->startRoutine(runner->forever());
    engine.destroy(*object);
    // The runner is not touched after the destroy; the engine's own count shows that the routine
    // went with its owner.
    engine.runFrames(2, kDt);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, AFailingRoutineLogsOneErrorAndEnds) {
    engine::LogCapture log;
    runner->startRoutine(runner->throws(), "throws");
    // The exception is thrown in the first frame, on resuming from nextFrame. The second frame
    // shows that the failed routine is not resumed and logged again.
    engine.runFrames(2, kDt);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("boom"), std::string::npos);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, InvokesRepeatOnScaledTimeUntilCancelled) {
    struct Pinger : engine::ComponentT<Pinger> {
        int pings = 0;
        void awake() override {
            // invoke and invokeRepeating reach the component through this message name, so the
            // handler must be registered before they come due.
            onMessage("Ping", [this](const engine::MessageArg&) { ++pings; });
        }
    };
    auto& p = object->addComponent<Pinger>();
    // Due at 0.25, 0.75 and 1.25 s of scaled time. Twelve frames end at 1.2 s, just short of the
    // third.
    p.invokeRepeating("Ping", 0.25f, 0.5f);
    engine.runFrames(12, kDt);  // t = 1.2: pings at 0.3 (first frame past 0.25), 0.8
    EXPECT_EQ(p.pings, 2);
    EXPECT_TRUE(p.isInvoking("Ping"));
    p.cancelInvoke("Ping");
    engine.runFrames(10, kDt);
    EXPECT_EQ(p.pings, 2);
    // A delay of zero does not call the handler on the spot; it runs in the next frame.
    p.invoke("Ping", 0.0f);
    engine.frame(kDt);
    EXPECT_EQ(p.pings, 3);
}

TEST(Time, DeltaIsCappedAndPhysicsStepsFollowTheAccumulator) {
    Engine engine;
    engine.registerScene(0, {"Empty", {}});
    engine.loadSceneNow(0);
    engine.frame(5.0f);  // a long stall
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 5.0f);
    // The steps are taken from the capped 1/3 s, not the 5 s: with a fixed step of 0.02 s that is
    // 16.7, so 16 whole steps run.
    EXPECT_EQ(engine.time().physicsStepCount(), 16u) << "the stall counts as one capped frame";
    engine.time().setTimeScale(0.5f);
    engine.frame(0.08f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.04f);
    // Negative and NaN scales are refused with false and leave the earlier 0.5 in force; a fixed
    // step of zero is refused as well.
    EXPECT_FALSE(engine.time().setTimeScale(-1.0f));
    EXPECT_FALSE(engine.time().setTimeScale(std::nanf("")));
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.5f);
    EXPECT_FALSE(engine.time().setFixedDeltaTime(0.0f));
}

}  // namespace
