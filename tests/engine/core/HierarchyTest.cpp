/*
 * Tests how scene objects behave as a tree: placement under a parent, sibling order, copying,
 * building from templates and passing messages. Each test starts from a freshly loaded empty scene
 * and builds a small hierarchy in it. Apart from the copy test's journal, results are read back
 * from the objects and components themselves. No test runs a frame, so the effects checked here
 * must happen within the calls that cause them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "support/Recorder.h"

using engine::Engine;
using engine::Handle;
using engine::SceneObject;
using engine::Template;

namespace {

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // The tolerance applies to each axis separately, not to the distance between the points. The
    // failure message prints both vectors, which a plain boolean check would not.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}

struct Hierarchy : ::testing::Test {
    Hierarchy() {
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    Engine engine;
};

TEST_F(Hierarchy, ParentingKeepsOrResetsWorldPlacement) {
    SceneObject& parent = scene().createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(engine::math::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});

    SceneObject& kept = scene().createObject("kept");
    kept.transform().setPosition({0, 0, 5});
    // With true the world placement is kept, so the local values must change to make up for the
    // parent. Under a parent scaled by 2, the local scale has to become 0.5 for the world scale to
    // stay 1.
    kept.transform().setParent(&parent.transform(), true);
    EXPECT_TRUE(near(kept.transform().position(), {0, 0, 5}));
    EXPECT_TRUE(near(kept.transform().lossyScale(), {1, 1, 1}));

    SceneObject& reset = scene().createObject("reset");
    reset.transform().setLocalPosition({0, 0, 1});
    // With false the local values are kept and the object moves in the world.
    reset.transform().setParent(&parent.transform(), false);
    EXPECT_TRUE(near(reset.transform().localPosition(), {0, 0, 1}));
    // Local +z of a parent yawed 90 degrees is world +x, scaled by 2.
    EXPECT_TRUE(near(reset.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(reset.transform().forward(), {1, 0, 0}));

    parent.transform().setPosition({0, 0, 0});
    EXPECT_TRUE(near(reset.transform().position(), {2, 0, 0})) << "children follow their parent";
    EXPECT_TRUE(near(reset.transform().inverseTransformPoint({2, 0, 0}), {0, 0, 0}));
}

// A placement set anywhere above an object changes its version and moves its cached world
// placement; one set beside it or below it leaves both alone.
TEST_F(Hierarchy, AnObjectsVersionAndWorldPlacementFollowEveryChangeAboveItAndOnlyThose) {
    SceneObject& root = scene().createObject("root");
    SceneObject& middle = scene().createObject("middle", &root);
    SceneObject& leaf = scene().createObject("leaf", &middle);
    SceneObject& sibling = scene().createObject("sibling", &root);
    SceneObject& below = scene().createObject("below", &leaf);
    SceneObject& elsewhere = scene().createObject("elsewhere");
    elsewhere.transform().setPosition({0, 0, 100});
    // The chain is root, middle, leaf, below, with sibling beside middle and elsewhere outside the
    // tree. With the ancestors still at the origin, the leaf starts at (0, 0, 1).
    leaf.transform().setLocalPosition({0, 0, 1});

    struct Case {
        const char* what;
        std::function<void()> change;
        bool leafMoves;
        glm::vec3 leafAt;
    };
    // The cases build on each other and cannot be reordered. The root at x = 5 puts the leaf at
    // (5, 0, 1); turning middle by 90 degrees swings it to (6, 0, 0); a local z of 2 gives x = 7,
    // and doubling the root's scale gives 5 + 2 * 2 = 9. The new parent at z = 100 keeps that
    // local z, giving 102.
    const std::vector<Case> cases{
        {"root moved", [&] { root.transform().setPosition({5, 0, 0}); }, true, {5, 0, 1}},
        {"middle turned", [&] { middle.transform().setLocalRotation(engine::math::euler(0, 90, 0)); }, true, {6, 0, 0}},
        {"own placement set", [&] { leaf.transform().setLocalPosition({0, 0, 2}); }, true, {7, 0, 0}},
        {"sibling moved", [&] { sibling.transform().setPosition({-3, 0, 0}); }, false, {7, 0, 0}},
        {"child moved", [&] { below.transform().setLocalPosition({0, 1, 0}); }, false, {7, 0, 0}},
        {"root scaled", [&] { root.transform().setLocalScale({2, 2, 2}); }, true, {9, 0, 0}},
        {"moved to another parent", [&] { leaf.transform().setParent(&elsewhere.transform(), false); }, true, {0, 0, 102}},
        {"old parent moved", [&] { middle.transform().setPosition({50, 0, 0}); }, false, {0, 0, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto leafBefore = leaf.transform().version();
        const auto belowBefore = below.transform().version();
        (void)leaf.transform().position();  // the cached placement is current before the change
        c.change();
        // Versions are compared only for being different. How far the number rises for one change
        // is not part of the rule.
        EXPECT_EQ(leaf.transform().version() != leafBefore, c.leafMoves);
        // The object under the leaf changes whenever the leaf does, and also when its own
        // placement is set, which is the one case where the two differ.
        EXPECT_EQ(below.transform().version() != belowBefore, c.leafMoves || std::string(c.what) == "child moved");
        EXPECT_TRUE(near(leaf.transform().position(), c.leafAt));
    }
}

TEST_F(Hierarchy, ChildOrderAndPathLookup) {
    SceneObject& root = scene().createObject("root");
    SceneObject& a = scene().createObject("a", &root);
    SceneObject& b = scene().createObject("b", &root);
    SceneObject& c = scene().createObject("c", &root);
    scene().createObject("deep", &b);
    EXPECT_EQ(c.transform().siblingIndex(), 2);
    c.transform().setAsFirstSibling();
    EXPECT_EQ(&root.transform().child(0), &c.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1);
    // An index past the end is clamped to the last place. The order goes from c, a, b to c, b, a.
    a.transform().setSiblingIndex(99);
    EXPECT_EQ(a.transform().siblingIndex(), 2);
    // The path is relative to the object it is called on and names one child per step.
    ASSERT_NE(root.transform().find("b/deep"), nullptr);
    EXPECT_EQ(root.transform().find("b/missing"), nullptr);
    // deep is a child of b, so this would hang b below itself. The call leaves b where it was,
    // which keeps walks up or down the tree finite.
    b.transform().setParent(&b.transform().find("deep")->object().transform());
    EXPECT_EQ(b.parent(), &root) << "a parent cycle is refused";
}

// A component holding references: to its own object, a sibling component, a child and
// something outside the copied hierarchy.
struct Linker : engine::ComponentT<Linker> {
    Handle<SceneObject> self, child, outside;
    Handle<testsupport::Recorder> sibling;
    // Handles inside a container must be remapped as well, one element at a time: the wheel
    // becomes the copied wheel, while the outside object stays.
    std::vector<Handle<SceneObject>> list;
    int value = 0;
};

TEST_F(Hierarchy, CopyingALiveObjectRemapsInnerReferences) {
    auto journal = testsupport::makeJournal();
    SceneObject& outside = scene().createObject("outside");
    SceneObject& car = scene().createObject("car");
    SceneObject& wheel = scene().createObject("wheel", &car);
    auto& link = car.addComponent<Linker>();
    auto& rec = car.addComponent<testsupport::Recorder>(journal, "rec");
    link.self = car;
    link.child = wheel;
    link.outside = outside;
    link.sibling = rec;
    link.list = {wheel, outside};
    link.value = 7;
    car.transform().setPosition({1, 2, 3});
    // Clears what the original recorded on waking. The copy writes to the same journal, so what is
    // found there later comes from the copy alone.
    journal->clear();

    SceneObject& copy = scene().instantiate(car);
    EXPECT_EQ(copy.name(), "car(Clone)");
    auto* cl = copy.getComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->self.get(), &copy);
    SceneObject* copiedWheel = &copy.transform().child(0).object();
    EXPECT_EQ(cl->child.get(), copiedWheel);
    EXPECT_EQ(cl->sibling.get(), copy.getComponent<testsupport::Recorder>());
    EXPECT_EQ(cl->outside.get(), &outside) << "references out of the hierarchy stay";
    ASSERT_EQ(cl->list.size(), 2u);
    EXPECT_EQ(cl->list[0].get(), copiedWheel);
    EXPECT_EQ(cl->list[1].get(), &outside);
    EXPECT_TRUE(near(copy.transform().position(), {1, 2, 3}));
    EXPECT_EQ(*journal, (std::vector<std::string>{"rec.awake", "rec.enable"})) << "the copy wakes on its own";
    EXPECT_EQ(link.child.get(), &wheel) << "the original is untouched";
}

TEST_F(Hierarchy, TemplatesBuildThenWakeTheWholeHierarchy) {
    // awake() of the root's component must already see the child built after it.
    struct NeedsChild : engine::ComponentT<NeedsChild> {
        bool sawChild = false;
        void awake() override { sawChild = transform().find("wheel") != nullptr; }
    };
    // The component is added before the wheel exists. If awake() ran as soon as it was added,
    // find() would return null, so a true sawChild shows that waking waits until the build
    // function has finished.
    Template car{"Car", [](SceneObject& root) {
                     root.addComponent<NeedsChild>();
                     root.scene().createObject("wheel", &root).transform().setLocalPosition({1, 0, 0});
                 }};
    SceneObject& parent = scene().createObject("holder");
    parent.transform().setPosition({0, 0, 100});
    SceneObject& made = scene().instantiate(car, {0, 0, 10}, engine::math::euler(0, 90, 0), &parent);
    EXPECT_EQ(made.name(), "Car");
    EXPECT_TRUE(made.getComponent<NeedsChild>()->sawChild);
    EXPECT_TRUE(near(made.transform().position(), {0, 0, 10})) << "placement is in world space";
    // A yaw of 90 degrees turns local +x to world -z, so the wheel 1 m along x lands at 10 - 1 =
    // 9.
    EXPECT_TRUE(near(made.transform().find("wheel")->position(), {0, 0, 9}));
    EXPECT_EQ(made.parent(), &parent);
}

TEST_F(Hierarchy, MessagesReachActiveComponentsAndBroadcastDescendants) {
    struct Listener : engine::ComponentT<Listener> {
        std::vector<int> got;
        void awake() override {
            onMessage("ChangeLines", [this](const engine::MessageArg& a) {
                // A message sent without a value is recorded as -1, so the lists below show which
                // call reached the listener. The any_cast throws if the value is not an int.
                got.push_back(a.has_value() ? std::any_cast<int>(a) : -1);
            });
        }
    };
    SceneObject& root = scene().createObject("root");
    SceneObject& child = scene().createObject("child", &root);
    SceneObject& off = scene().createObject("off", &root);
    auto& lr = root.addComponent<Listener>();
    auto& lc = child.addComponent<Listener>();
    auto& lo = off.addComponent<Listener>();
    // Switched off only after the component was added, so its silence comes from being inactive
    // and not from a listener that was never there.
    off.setActive(false);

    // sendMessage stays on the object itself, which is why the child's list holds only the -1 of
    // the broadcast. The return value says whether a handler took the message.
    EXPECT_TRUE(root.sendMessage("ChangeLines", 3));
    EXPECT_FALSE(root.sendMessage("Unknown"));
    EXPECT_TRUE(root.broadcastMessage("ChangeLines"));
    EXPECT_EQ(lr.got, (std::vector<int>{3, -1}));
    EXPECT_EQ(lc.got, (std::vector<int>{-1}));
    EXPECT_TRUE(lo.got.empty()) << "inactive objects get no messages";
}

}  // namespace
