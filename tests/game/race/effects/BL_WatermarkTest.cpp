// The persistent overlay: one object survives any number of scene loads, and the copies
// each scene brings remove themselves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/race/effects/BL_Watermark.h"

using game::BL_Watermark;

namespace {

struct Overlay : ::testing::Test {
    Overlay() {
        // Menu and race each bring their own copy of the overlay, as authored.
        for (int index : {0, 1})
            engine.registerScene(index, {index == 0 ? "Menu" : "Race", {[](engine::Scene& s) {
                                             s.createObject("Watermark").addComponent<BL_Watermark>();
                                             s.createObject("Scenery");
                                         }}});
    }
    // Every overlay left in the loaded scene and among the kept objects.
    std::vector<BL_Watermark*> overlays() {
        std::vector<BL_Watermark*> out;
        engine.persistentScene().findObjectsOfType(out, true);
        engine.scene().findObjectsOfType(out, true);
        return out;
    }
    engine::Engine engine;
};

TEST_F(Overlay, OneOverlayLivesOnAfterLoadingTheRaceTwice) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.runFrames(1);
    ASSERT_EQ(overlays().size(), 1u);
    BL_Watermark* first = overlays()[0];
    EXPECT_EQ(BL_Watermark::instance.get(), first);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(engine.loadScene(1));
        engine.runFrames(2);  // the load, then the new copy's start and its removal
        ASSERT_EQ(overlays().size(), 1u);
        EXPECT_EQ(overlays()[0], first);
        EXPECT_NE(engine.scene().find("Scenery"), nullptr) << "the race itself loaded";
    }
    EXPECT_EQ(&first->object().scene(), &engine.persistentScene());
}

TEST(OverlayEngines, AFreshEngineGetsItsOwnOverlay) {
    for (int run = 0; run < 2; ++run) {
        engine::Engine e;
        e.registerScene(0, {"Menu", {[](engine::Scene& s) {
                                s.createObject("Watermark").addComponent<BL_Watermark>();
                            }}});
        ASSERT_TRUE(e.loadSceneNow(0));
        e.runFrames(1);
        ASSERT_TRUE(BL_Watermark::instance) << "the overlay of a finished engine does not block this one";
        EXPECT_EQ(&BL_Watermark::instance->engine(), &e);
    }
}

}  // namespace
