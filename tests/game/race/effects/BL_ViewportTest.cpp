// The on-screen marker beside the player's car: where the main camera sees a point 1 m to
// the car's side, inside any parent panel, and the first car found when there is no target.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/race/effects/BL_Viewport.h"
#include "game/race/settings/FreshSettingsAssets.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

// At 10 m in front of a 60 degree camera on a 16:9 picture the view is 20.53 m wide, so
// 1 m to the side is 1920 x 1 / 20.53 = 93.5 canvas units from the middle.
constexpr float kBeside = 1920.0f * 0.5f * (1.0f / (10.0f * 0.5773503f * 16.0f / 9.0f));

struct Marker : ::testing::Test {
    Marker() {
        engine.setService(engine::SettingsStore::openInMemory());
        engine.registerScene(0, {"Race", {}});
        engine.loadSceneNow(0);
        auto& cam = scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        auto& canvasObject = scene().createObject("Canvas");
        canvasObject.addComponent<engine::ui::Canvas>();
        canvas = &canvasObject;
    }
    engine::Scene& scene() { return engine.scene(); }
    // A marker, directly on the canvas or inside a moved and scaled panel.
    game::BL_Viewport& marker(bool inPanel) {
        engine::SceneObject* parent = canvas;
        if (inPanel) {
            auto& panel = scene().createObject("Panel", canvas);
            auto& r = panel.addComponent<engine::ui::RectTransform>();
            r.place({0.25f, 0.25f}, {40.0f, -30.0f}, {300.0f, 200.0f});
            r.setLocalScale({2.0f, 2.0f});
            parent = &panel;
        }
        auto& m = scene().createObject("Marker", parent);
        m.addComponent<engine::ui::RectTransform>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f});
        return m.addComponent<game::BL_Viewport>();
    }
    glm::vec2 at(const game::BL_Viewport& v) { return v.getComponent<engine::ui::RectTransform>()->position(); }

    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(Marker, TheMarkerSitsWhereTheCameraSeesAPointBesideTheTarget) {
    auto& target = scene().createObject("Car");
    target.transform().setPosition({0.0f, 0.0f, 10.0f});
    struct Case {
        bool leftSide, inPanel;
        float x;
    } cases[] = {{false, false, 960.0f + kBeside}, {true, false, 960.0f - kBeside}, {false, true, 960.0f + kBeside}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.leftSide << " in a panel " << c.inPanel);
        game::BL_Viewport& v = marker(c.inPanel);
        v.target = &target;
        v.leftSide = c.leftSide;
        engine.runFrames(1);
        EXPECT_NEAR(at(v).x, c.x, 0.5f);
        EXPECT_NEAR(at(v).y, 540.0f, 0.5f);
    }
}

TEST_F(Marker, WithoutATargetTheMarkerTakesTheFirstCarAndFollowsItFromTheNextFrame) {
    auto& car = scene().createObject("Player Car");
    car.transform().setPosition({-1.0f, 0.0f, 10.0f});
    car.addComponent<game::VX_CarControllerV3>();
    game::BL_Viewport& v = marker(false);
    const glm::vec2 before = at(v);
    engine.runFrames(1);
    EXPECT_EQ(v.target.get(), &car);
    EXPECT_EQ(at(v), before) << "it only finds the car in that frame";
    engine.runFrames(1);
    EXPECT_NEAR(at(v).x, 960.0f, 0.5f) << "1 m right of a car 1 m left of the middle";
}

}  // namespace
