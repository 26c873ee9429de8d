// Small scene effects: lens flares following their lamp, a blob shadow that keeps facing
// down, and reflective materials set to the scene's reflection strength.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "game/race/effects/BL_LensFlare.h"
#include "game/race/effects/BL_ReflectiveShaderSwitcher.h"
#include "game/race/effects/BL_ShadowRotConst.h"

namespace {

// Gives each test an engine with an empty scene already loaded, so objects can be created at once
// and take part from the next runFrames.
struct SceneEffects : ::testing::Test {
    SceneEffects() {
        engine.registerScene(0, {"Effects", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    engine::Engine engine;
};

TEST_F(SceneEffects, AFlareTakesItsLampsColourAndAFifteenthOfItsIntensity) {
    auto& lamp = scene().createObject("Lamp");
    auto& light = lamp.addComponent<engine::Light>();
    light.color = {1.0f, 0.2f, 0.1f, 1.0f};
    light.setIntensity(0.6f);
    // The flare hangs under the lamp because the effect looks for its light above itself in the
    // hierarchy.
    auto& f = scene().createObject("Flare", &lamp);
    auto& flare = f.addComponent<engine::LensFlare>();
    f.addComponent<game::BL_LensFlare>();
    engine.runFrames(1);
    EXPECT_EQ(flare.color, light.color);
    // 0.6 / 15 = 0.04.
    EXPECT_FLOAT_EQ(flare.brightness, 0.04f);
    light.setIntensity(0.0f);
    engine.runFrames(1);
    EXPECT_EQ(flare.brightness, 0.0f) << "a dark lamp has no flare";

    // A flare with no lamp above it is left as authored.
    auto& lone = scene().createObject("Lone Flare");
    auto& loneFlare = lone.addComponent<engine::LensFlare>();
    loneFlare.brightness = 0.7f;
    lone.addComponent<game::BL_LensFlare>();
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(loneFlare.brightness, 0.7f);
}

TEST_F(SceneEffects, TheShadowFacesStraightDownAndTurnsOnlyWithItsCarsHeading) {
    auto& car = scene().createObject("Car");
    auto& s = scene().createObject("Shadow", &car);
    // As a child of the car the shadow would inherit pitch and roll; the component has to undo
    // both every frame and keep the yaw.
    s.addComponent<game::BL_ShadowRotConst>();
    struct Case {
        glm::vec3 carEuler;  // pitch, yaw, roll
        // The expected heading equals the car's yaw even when it also pitches and rolls, as in
        // {12, 70, -8} giving 70.
        float yaw;
    } cases[] = {{{0, 0, 0}, 0}, {{0, 70, 0}, 70}, {{12, 70, -8}, 70}, {{-5, 250, 20}, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        car.transform().setRotation(engine::math::euler(c.carEuler));
        engine.runFrames(1);
        // A pitch of 90 degrees turns forward onto -Y, and the yaw then spins the shadow about the
        // vertical.
        const glm::quat expected = engine::math::euler(90.0f, c.yaw, 0.0f);
        // The full rotation is compared because forward alone would stay straight down at any
        // heading, so it could not show a wrong yaw.
        EXPECT_LT(engine::math::angle(s.transform().rotation(), expected), 0.05f);
        EXPECT_LT(glm::length(s.transform().forward() - glm::vec3(0, -1, 0)), 1e-4f);
    }
}

TEST_F(SceneEffects, ReflectiveMaterialsTakeTheScenesReflectionStrength) {
    auto paint = engine::makeMaterial({1, 0, 0, 1}, "Paint");
    auto glass = engine::makeMaterial({1, 1, 1, 1}, "Glass");
    // Starts away from the default, so the checks show that an authored value is replaced.
    glass->reflection = 0.9f;
    auto plain = engine::makeMaterial({1, 1, 1, 1}, "Plain");
    struct Case {
        // The strength is held between 0 and 1: 4 becomes 1 and -1 becomes 0. NaN must end as 0,
        // though it compares false with both limits and could slip through a plain clamp.
        float intensity, share;
    } cases[] = {{0.35f, 0.35f}, {1.0f, 1.0f}, {4.0f, 1.0f}, {-1.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        // Switchers from earlier cases stay in the scene, so the checks also need them not to
        // write their old strength over the new one.
        auto& o = scene().createObject("Reflections");
        auto& s = o.addComponent<game::BL_ReflectiveShaderSwitcher>();
        // The empty entry between two real ones must be skipped without stopping the loop, or
        // glass would keep its old value.
        s.reflectiveMaterials = {paint, nullptr, glass};
        s.reflectionIntensity = c.intensity;
        engine.runFrames(1);
        EXPECT_FLOAT_EQ(paint->reflection, c.share);
        EXPECT_FLOAT_EQ(glass->reflection, c.share);
        EXPECT_EQ(plain->reflection, 0.0f) << "materials not listed are left alone";
    }
}

}  // namespace
