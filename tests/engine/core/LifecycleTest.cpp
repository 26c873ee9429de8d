/*
 * Drives a real engine frame by frame and checks when component hooks run, when destruction takes
 * effect and what lookups return in between. Recorder components write their hook calls into a
 * journal shared with the test, which compares it as an ordered list of lines. Tests clear the
 * journal between stages, so an expected list covers only what happened since. Adding, enabling
 * and activating act at once, while start, update and the removal of destroyed objects need a call
 * to frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/Recorder.h"

using engine::Engine;
using engine::SceneObject;
using testsupport::Journal;
using testsupport::makeJournal;
using testsupport::Recorder;
using Lines = std::vector<std::string>;

namespace {

// An engine with one empty scene loaded.
struct EngineFixture : ::testing::Test {
    EngineFixture() {
        // Registration has to come first, because the load refers to the scene by the index given
        // here.
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    Engine engine;
    Journal journal = makeJournal();
};

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, HooksRunInOrderAndFramePhasesInCreationOrder) {
    SceneObject& a = scene().createObject("a");
    auto& ra = a.addComponent<Recorder>(journal, "a");
    SceneObject& b = scene().createObject("b");
    auto& rb = b.addComponent<Recorder>(journal, "b");
    EXPECT_EQ(*journal, (Lines{"a.awake", "a.enable", "b.awake", "b.enable"}));

    journal->clear();
    ra.logFrames = rb.logFrames = true;
    engine.frame(0.02f);  // exactly one physics step
    EXPECT_EQ(*journal, (Lines{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late",
                               "b.late"}));

    journal->clear();
    // With frame logging off, the next list holds only the teardown hooks.
    ra.logFrames = rb.logFrames = false;
    engine.destroy(a);
    EXPECT_TRUE(journal->empty()) << "destruction waits for the end of the frame";
    // A frame of zero length still reaches its end, where the pending destruction is carried out.
    engine.frame(0.0f);
    EXPECT_EQ(*journal, (Lines{"a.disable", "a.destroy"}));
    EXPECT_EQ(scene().find("a"), nullptr);
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(Lifecycle, InactiveObjectsWaitForActivationAndDisablingIsNotDestroying) {
    SceneObject& parent = scene().createObject("parent");
    // Deactivated before the child exists, so the child's component is added under an inactive
    // parent and its awake is held back.
    parent.setActive(false);
    SceneObject& child = scene().createObject("child", &parent);
    auto& r = child.addComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal->empty());
    // The child's own flag stays true; only the combined state with its parent is false.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    engine.frame(0.02f);
    EXPECT_EQ(r.updates, 0);

    // Activating the parent runs the held-back awake and enable immediately, before another frame.
    parent.setActive(true);
    EXPECT_EQ(*journal, (Lines{"c.awake", "c.enable"}));
    engine.frame(0.02f);
    EXPECT_EQ(r.updates, 1);

    journal->clear();
    r.setEnabled(false);
    engine.frame(0.02f);
    EXPECT_EQ(r.updates, 1);
    r.setEnabled(true);
    parent.setActive(false);
    parent.setActive(true);
    // The first pair comes from setEnabled on the component, the second from toggling the parent.
    // Both routes use the same hooks.
    EXPECT_EQ(*journal, (Lines{"c.disable", "c.enable", "c.disable", "c.enable"})) << "start and awake run once";
}

TEST_F(Lifecycle, ComponentsMadeDuringAFrameStartNextFrame) {
    struct Spawner : engine::ComponentT<Spawner> {
        Journal j;
        explicit Spawner(Journal jj) : j(std::move(jj)) {}
        void update() override {
            // The flag limits this to one spawn; otherwise the second frame would add another
            // object and its lines to the journal.
            if (!spawned) object().scene().createObject("late").addComponent<Recorder>(j, "late").logFrames = true;
            spawned = true;
        }
        bool spawned = false;
    };
    scene().createObject("s").addComponent<Spawner>(journal);
    engine.frame(0.0f);
    // Frame logging is already on, so the absence of update and late lines shows that the new
    // component sits out the rest of this frame.
    EXPECT_EQ(*journal, (Lines{"late.awake", "late.enable"}));
    journal->clear();
    engine.frame(0.0f);
    // There is no fixed line because a frame of zero length makes no physics step.
    EXPECT_EQ(*journal, (Lines{"late.start", "late.update", "late.late"}));
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsFirstFrameStartsOnceEnabled) {
    auto& r = scene().createObject("o").addComponent<Recorder>(journal, "r");
    r.setEnabled(false);
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(r.updates, 0);
    // Drops the awake, enable and disable lines of the setup, leaving just what enabling causes.
    journal->clear();
    r.setEnabled(true);
    engine.runFrames(2, 0.02f);
    EXPECT_EQ(*journal, (Lines{"r.enable", "r.start"}));
    EXPECT_EQ(r.updates, 2);
}

// Lookups are remembered per type; adding, marking for destruction and removing must show.
TEST_F(Lifecycle, GetComponentFollowsTheComponentList) {
    SceneObject& o = scene().createObject("o");
    // This lookup finds nothing on purpose, so that a remembered miss would be exposed by the next
    // one.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    auto& first = o.addComponent<Recorder>(journal, "first");
    EXPECT_EQ(o.getComponent<Recorder>(), &first) << "added after a lookup that found none";
    EXPECT_EQ(o.getComponent<engine::Component>(), &first) << "a base type finds it too";
    auto& second = o.addComponent<Recorder>(journal, "second");
    engine.destroy(first);
    EXPECT_EQ(o.getComponent<Recorder>(), &second) << "one marked for destruction is passed over";
    EXPECT_EQ(o.getComponent<engine::Component>(), &second);
    // Now the first component really leaves the list, and the lookup must still give the second.
    engine.frame(0.0f);
    EXPECT_EQ(o.getComponent<Recorder>(), &second);
    engine.destroy(second);
    engine.frame(0.0f);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.getComponent<engine::Component>(), nullptr);
}

TEST_F(Lifecycle, DelayedDestructionUsesScaledTime) {
    SceneObject& o = scene().createObject("o");
    o.addComponent<Recorder>(journal, "o");
    engine::Handle<SceneObject> h(o);
    engine.destroy(o, 0.5f);
    // 29 frames are about 0.483 s, just short of the 0.5 s delay. The two frames after the freeze
    // bring the total to 31/60, about 0.517 s, which passes it.
    engine.runFrames(29, 1.0f / 60.0f);
    EXPECT_TRUE(h);
    engine.time().setTimeScale(0.0f);
    engine.runFrames(100, 1.0f / 60.0f);
    EXPECT_TRUE(h) << "no scaled time passes while frozen";
    engine.time().setTimeScale(1.0f);
    engine.runFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(h) << "a handle reads empty once its object is gone";
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = scene().createObject("o");
    auto& r = o.addComponent<Recorder>(journal, "r");
    engine::Handle<Recorder> h(r);
    engine.destroy(r);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
    engine.frame(0.0f);
    EXPECT_FALSE(h);
    EXPECT_TRUE(o.components().empty());
    // Compare with destroying the object itself, after which find returns null.
    EXPECT_NE(scene().find("o"), nullptr);
}

TEST_F(Lifecycle, FindAndGetComponentRespectActiveFlags) {
    struct Marker : engine::ComponentT<Marker> {};
    SceneObject& root = scene().createObject("root");
    SceneObject& hidden = scene().createObject("hidden", &root);
    // The leaf sits below the hidden object, so the upward search has to pass through an inactive
    // parent to reach the marker.
    SceneObject& leaf = scene().createObject("leaf", &hidden);
    auto& m = hidden.addComponent<Marker>();
    hidden.setActive(false);

    // By default the searches skip inactive objects; passing true includes them.
    EXPECT_EQ(scene().findObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(scene().findObjectOfType<Marker>(true), &m);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(true), &m);
    EXPECT_EQ(hidden.getComponent<Marker>(), &m) << "self lookup ignores active flags";

    hidden.setActive(true);
    EXPECT_EQ(scene().findObjectOfType<Marker>(), &m);
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), &m);
}

}  // namespace
