// The cameras' bloom and lens-flare switches and the per-pixel light count set by a game
// option, as the frame plan sees them (no GL).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"

namespace {

using engine::Quality;

// Fixture with one loaded scene holding a single camera. The tests change components or quality on
// it and call plan() again, so each expectation reads a freshly built plan of the current state.
struct ImageEffectsPlan : ::testing::Test {
    ImageEffectsPlan() {
        engine.registerScene(0, {"Plan", {}});
        engine.loadSceneNow(0);
        cameraObject = &engine.scene().createObject("Camera");
        cameraObject->addComponent<engine::Camera>();
    }
    // The preset comes in as an argument instead of being read from the Quality service, so a test
    // can compare levels without changing the service's own level.
    engine::FramePlan plan(const engine::QualityPreset& preset) { return engine::planFrame(engine, 320, 180, preset); }
    void sunAheadWithFlare() {
        auto& sun = engine.scene().createObject("Sun");
        // Half a turn of yaw sends the light along -z, against a camera that looks along +z from
        // its unrotated transform.
        sun.transform().setRotation(engine::math::euler(-10, 180, 0));  // shining back at the camera
        sun.addComponent<engine::Light>().type = engine::LightType::Directional;
        sun.addComponent<engine::LensFlare>();
    }

    engine::Engine engine;
    // Points into the engine's scene and owns nothing; it is valid only while that scene stays
    // loaded.
    engine::SceneObject* cameraObject = nullptr;
};

TEST_F(ImageEffectsPlan, BloomNeedsTheLevelAndNoSwitchedOffCamera) {
    EXPECT_TRUE(plan(Quality::preset(4)).quality.bloom) << "a camera without a switch follows the level";
    auto& bloom = cameraObject->addComponent<engine::BloomEffect>();
    // A newly added effect counts as switched on, so adding one changes nothing. Bloom is the
    // level's flag and the camera's switch together: level 4 with the switch off gives none, and
    // so does level 3 with it on.
    EXPECT_TRUE(plan(Quality::preset(4)).quality.bloom);
    bloom.setEnabled(false);
    EXPECT_FALSE(plan(Quality::preset(4)).quality.bloom);
    bloom.setEnabled(true);
    EXPECT_FALSE(plan(Quality::preset(3)).quality.bloom) << "the switch cannot add bloom the level leaves out";
}

TEST_F(ImageEffectsPlan, AFlareLayerSwitchedOffHidesThatCamerasFlares) {
    sunAheadWithFlare();
    // Passes are indexed with at(0) because the scene has one camera. This count is the baseline:
    // without a visible flare here, the empty lists below would prove nothing.
    ASSERT_EQ(plan(Quality::preset(4)).passes.at(0).flares.size(), 1u);
    auto& layer = cameraObject->addComponent<engine::FlareLayer>();
    EXPECT_EQ(plan(Quality::preset(4)).passes.at(0).flares.size(), 1u);
    layer.setEnabled(false);
    EXPECT_TRUE(plan(Quality::preset(4)).passes.at(0).flares.empty());
    layer.setEnabled(true);
    EXPECT_TRUE(plan(Quality::preset(3)).passes.at(0).flares.empty()) << "nor can it add flares";
}

TEST_F(ImageEffectsPlan, AnOptionsLightCountHoldsAcrossLevelChangesUntilCleared) {
    for (int i = 0; i < 3; ++i) {
        auto& lamp = engine.scene().createObject("Lamp");
        // The lamps stand at x = -1, 0 and 1, five metres ahead with a range of 20, so all three
        // are candidates and only the count limits how many are lit per pixel.
        lamp.transform().setPosition({static_cast<float>(i) - 1.0f, 0.0f, 5.0f});
        lamp.addComponent<engine::Light>().setRange(20.0f);
    }
    Quality& q = engine.service<Quality>();
    q.setLevel(0);
    EXPECT_EQ(q.pixelLightCount(), Quality::preset(0).pixelLights);
    EXPECT_TRUE(plan(q.effective()).passes.at(0).lights.pixel.empty());

    q.setPixelLightCount(10);
    // Ten are allowed but three exist, so the plan holds three. The option also beats level 0,
    // which planned none above.
    EXPECT_EQ(plan(q.effective()).passes.at(0).lights.pixel.size(), 3u);
    q.setLevel(5);
    EXPECT_EQ(q.effective().pixelLights, 10);
    // Zero is a real setting, distinct from having no option: it overrides level 5 instead of
    // falling back to it.
    q.setPixelLightCount(0);
    EXPECT_EQ(q.effective().pixelLights, 0) << "off even where the level would spend more";
    EXPECT_TRUE(plan(q.effective()).passes.at(0).lights.pixel.empty());
    // Negative counts are stored as 0. The option stays in force until it is cleared, after which
    // the count comes from the current level, 5, and not from the level that was set when the
    // option was made.
    q.setPixelLightCount(-4);
    EXPECT_EQ(q.pixelLightCount(), 0);
    q.clearPixelLightCount();
    EXPECT_EQ(q.effective().pixelLights, Quality::preset(5).pixelLights);
}

}  // namespace
