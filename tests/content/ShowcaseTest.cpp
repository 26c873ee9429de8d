/*
 * Loads the showcase scene and checks that its slider drives the fog distance and that its music
 * hangs under the camera and is audible.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

TEST(Showcase, ItsSliderSetsTheFogAndItsMusicFollowsTheCamera) {
    engine::Engine engine;
    content::registerScenes(engine);
    ASSERT_TRUE(engine.loadSceneNow(content::kShowcaseScene));
    engine.runFrames(3);

    auto* slider = engine.scene().findObjectOfType<engine::ui::Slider>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(120.0f);
    // Read with no frame run in between, so the slider must pass its value on at once.
    EXPECT_FLOAT_EQ(engine.scene().module<engine::RenderSettings>().fogEnd, 120.0f);

    auto* music = engine.scene().find("Showcase Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->transform().isChildOf(engine.scene().find("Camera")->transform()));
    auto mix = engine.service<engine::AudioSystem>().mix();
    // Exactly one entry, so no other source may sound.
    ASSERT_EQ(mix.size(), 1u) << "the music is heard";
    EXPECT_GT(mix[0].gain, 0.0f);
}

}  // namespace
