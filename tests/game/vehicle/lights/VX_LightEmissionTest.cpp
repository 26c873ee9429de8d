// Lamp glass glowing with its lamp: its own copy of the glowing material, white or red
// times the lamp's intensity, black while the light is off, and a glass that cannot glow.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/lights/VX_LightEmission.h"

namespace {

// An engine with one bare scene and no car. lamp() puts a light, a glass renderer and the glow
// together, and running a frame lets the glow follow the light.
struct VX_LightEmissionTest : ::testing::Test {
    VX_LightEmissionTest() {
        engine.registerScene(0, {"Glass", {}});
        engine.loadSceneNow(0);
    }
    // A lamp with a light and a two-material glass renderer under it.
    game::VX_LightEmission& lamp(int materialIndex, bool noTexture) {
        // Each call builds another lamp and points light and renderer at the newest one, while
        // frame and lens are shared by all of them. The glow's fields are set before a frame runs,
        // so it starts with them.
        auto& o = engine.scene().createObject("Lamp");
        light = &o.addComponent<engine::Light>();
        auto& glass = engine.scene().createObject("Glass", &o);
        renderer = &glass.addComponent<engine::MeshRenderer>();
        renderer->setSharedMaterials({frame, lens});
        auto& e = o.addComponent<game::VX_LightEmission>();
        e.lightRenderer = renderer;
        e.materialIndex = materialIndex;
        e.noTexture = noTexture;
        return e;
    }
    engine::Engine engine;
    engine::MaterialPtr frame = engine::makeMaterial({0.2f, 0.2f, 0.2f, 1}, "Frame");
    engine::MaterialPtr lens = engine::makeMaterial({1, 1, 1, 1}, "Lens");
    engine::Light* light = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(VX_LightEmissionTest, TheGlassGlowsWhiteOrRedWithTheLampAndGoesBlackWhenItIsOff) {
    struct Case {
        bool noTexture;
        // The light's 0.4 scales the colour channels and leaves alpha at 1: white becomes 0.4 in
        // all three, red keeps only the first.
        engine::Color lit;
    } cases[] = {{false, {0.4f, 0.4f, 0.4f, 1}}, {true, {0.4f, 0.0f, 0.0f, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noTexture);
        game::VX_LightEmission& e = lamp(1, c.noTexture);
        light->setIntensity(0.4f);
        engine.runFrames(1);
        engine::Material* glowing = e.glowingMaterial();
        ASSERT_NE(glowing, nullptr);
        EXPECT_NE(glowing, lens.get()) << "its own copy: other lamps sharing the lens stay dark";
        EXPECT_EQ(renderer->sharedMaterials()[1].get(), glowing);
        EXPECT_TRUE(glowing->emission);
        // The shared lens must stay unlit, also because the second case builds its glass from the
        // same material.
        EXPECT_FALSE(lens->emission);
        EXPECT_EQ(glowing->emissionColor, c.lit);
        EXPECT_FALSE(renderer->sharedMaterials()[0]->emission) << "only the chosen material glows";
        light->setEnabled(false);
        engine.runFrames(1);
        // Off means the emission colour turns black on the same copy; the pointer taken earlier is
        // still the glowing material.
        EXPECT_EQ(glowing->emissionColor, (engine::Color{0, 0, 0, 1}));
    }
}

TEST_F(VX_LightEmissionTest, AGlassWithoutTheNamedMaterialSwitchesTheGlowOff) {
    // The glass has two materials, 0 and 1, so index 2 is the first one past the end.
    game::VX_LightEmission& e = lamp(2, false);
    engine.runFrames(2);
    EXPECT_FALSE(e.enabled());
    EXPECT_EQ(e.glowingMaterial(), nullptr);
}

}  // namespace
