/*
 * Checks scene loading in its immediate, end-of-frame and frame-by-frame forms, and the Event type
 * that announces a finished load. The SceneLoading fixture registers two scenes whose build steps
 * create objects with a Recorder, and Recorder and the sceneLoaded subscriber write to one shared
 * journal. Comparing that journal with an expected list therefore checks the order of teardown,
 * building and notification together. The Events tests need no engine; they cover unsubscribing
 * during a raise, scoped subscriptions and copying.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/Recorder.h"

using engine::Engine;
using engine::SceneObject;
using Lines = std::vector<std::string>;

namespace {

struct SceneLoading : ::testing::Test {
    SceneLoading() {
        // Makes a build step for one object. The step runs again on every load of its scene and
        // reads the journal through this, so it depends on the fixture still being there.
        auto addRecorded = [this](const char* tag) {
            return [this, tag](engine::Scene& s) { s.createObject(tag).addComponent<testsupport::Recorder>(journal, tag); };
        };
        engine.registerScene(0, {"Menu", {addRecorded("menu")}});
        engine.registerScene(1, {"Race", {addRecorded("a"), addRecorded("b"), addRecorded("c"), addRecorded("d")}});
        engine.sceneLoaded.subscribe([this](int index) { journal->push_back("loaded " + std::to_string(index)); });
    }
    // Declared before engine so that it is destroyed after it: components torn down with the
    // engine can still write their last lines.
    testsupport::Journal journal = testsupport::makeJournal();
    Engine engine;
};

TEST_F(SceneLoading, ReloadReplacesTheSceneButKeepsSurvivors) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject& keeper = engine.scene().createObject("keeper");
    keeper.addComponent<testsupport::Recorder>(journal, "keeper");
    engine.keepAcrossScenes(keeper);
    // A handle turns false when its object dies. A raw pointer could not show that, as the new
    // "menu" might even get the same address.
    engine::Handle<SceneObject> menuObject(engine.scene().find("menu"));
    // Drops the lines of the first load, so the list below covers the reload alone.
    journal->clear();

    ASSERT_TRUE(engine.loadScene(0));
    EXPECT_EQ(engine.scene().find("menu"), menuObject.get()) << "a load waits for the end of the frame";
    engine.frame(0.01f);
    EXPECT_FALSE(menuObject);
    EXPECT_NE(engine.scene().find("menu"), nullptr) << "a fresh copy of the scene";
    // The frame first starts both objects, then the load tears down the old menu and builds the
    // new one. The keeper has no disable or destroy line, and the new menu has no start line yet
    // because starting waits for a later frame.
    EXPECT_EQ(*journal, (Lines{"menu.start", "keeper.start", "menu.disable", "menu.destroy", "menu.awake", "menu.enable",
                               "loaded 0"}));
    EXPECT_EQ(keeper.name(), "keeper");
    EXPECT_EQ(engine.persistentScene().find("keeper"), &keeper);
    EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.0, 1e-9);
}

TEST_F(SceneLoading, UnknownIndexIsRefusedWithOneErrorLine) {
    engine::LogCapture log;
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_FALSE(engine.loadSceneNow(-1));
    auto async = engine.loadSceneAsync(9);
    // A refused async load still returns an object, already done, so a caller polling it does not
    // wait forever.
    EXPECT_TRUE(async->isDone());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3);
}

TEST_F(SceneLoading, AsyncLoadBuildsOneStepPerFrameWithHonestProgress) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    auto load = engine.loadSceneAsync(1);
    std::vector<float> progress;
    // The bound of 10 ends the loop if the load never finishes; four build steps should need four
    // frames.
    for (int i = 0; i < 10 && !load->isDone(); ++i) {
        engine.frame(0.01f);
        progress.push_back(load->progress());
        if (!load->isDone()) {
            EXPECT_NE(engine.scene().find("menu"), nullptr) << "the old scene runs meanwhile";
        }
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(progress.size(), 4u) << "four build steps";
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_NE(engine.scene().find("d"), nullptr);
    // The event comes after the last recorder line, so subscribers see a completely built scene.
    EXPECT_EQ(journal->back(), "loaded 1");
}

TEST(Events, RaisedOnlyToCurrentSubscribersAndSafeToLeaveWhileRaising) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    e.raise(1);  // nobody listens: nothing happens
    // Captured by reference because the first handler is written before the second subscription
    // has its id.
    engine::Event<int>::Id second = 0;
    e.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Takes effect within the running raise: "second" is not called for 2 although it was
        // subscribed when the raise began. During raise(3) the id is already gone, and removing it
        // again changes nothing.
        e.unsubscribe(second);
    });
    second = e.subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    {
        // Unsubscribes at the end of this block, so the raise of 3 does not reach it.
        engine::Subscription<int> scoped(e, [&](int v) { calls.push_back("scoped " + std::to_string(v)); });
        e.raise(2);
    }
    e.raise(3);
    EXPECT_EQ(calls, (Lines{"first 2", "scoped 2", "first 3"}));
    EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST(Events, ACopyStartsWithoutTheOriginalsSubscribers) {
    engine::Event<> original;
    int calls = 0;
    original.subscribe([&] { ++calls; });
    // Copying the event does not copy its handlers, so an object that is copied with its events
    // does not notify the original's listeners.
    engine::Event<> copy = original;
    copy.raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(copy.hasSubscribers());
    original.raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
