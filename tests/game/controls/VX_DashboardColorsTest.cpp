// The dashboard tint from three sliders, and a slider's value as text.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/controls/VX_DashboardColors.h"
#include "game/controls/VX_UISliderTextReader.h"

namespace {

// Runs a bare engine with one empty scene, enough for components that need neither a car nor a
// HUD.
struct Sliders : ::testing::Test {
    Sliders() {
        engine.registerScene(0, {"Dashboard", {}});
        engine.loadSceneNow(0);
    }
    engine::ui::Slider& slider(const char* name, engine::SceneObject* parent = nullptr) {
        return engine.scene().createObject(name, parent).addComponent<engine::ui::Slider>();
    }
    // The member shares its name with the engine namespace. Before :: the language looks up only
    // namespaces and types, so engine::ui still resolves inside the fixture.
    engine::Engine engine;
};

TEST_F(Sliders, DashboardImagesTakeTheSlidersColourAndKeepTheirAlpha) {
    engine::SceneObject& holder = engine.scene().createObject("Colours");
    holder.setActive(false);  // authored before it wakes
    auto& colours = holder.addComponent<game::VX_DashboardColors>();
    auto& a = engine.scene().createObject("Rim").addComponent<engine::ui::Image>();
    auto& b = engine.scene().createObject("Needle").addComponent<engine::ui::Image>();
    // An alpha of 0.4 against the 1.0 in hudColor shows whose alpha survives: the image must keep
    // 0.4.
    a.color = {0.1f, 0.1f, 0.1f, 0.4f};
    colours.huds = {&a, &b};
    colours.hudColor = {0.2f, 0.4f, 0.6f, 1.0f};
    colours.hudColor_R = &slider("R");
    colours.hudColor_G = &slider("G");
    colours.hudColor_B = &slider("B");
    // Activation comes after the images, colour and sliders are assigned, because waking copies
    // hudColor into the sliders.
    holder.setActive(true);
    EXPECT_FLOAT_EQ(colours.hudColor_G->value(), 0.4f) << "the sliders start at the authored colour";

    colours.hudColor_R->setValue(1.0f);
    // The frame carries the slider values to the images. Only red was moved, so green and blue
    // remain at the authored 0.4 and 0.6.
    engine.runFrames(1);
    EXPECT_EQ(a.color, (engine::Color{1.0f, 0.4f, 0.6f, 0.4f}));
    EXPECT_EQ(b.color, (engine::Color{1.0f, 0.4f, 0.6f, 1.0f}));
}

TEST_F(Sliders, WithoutImagesTheTintSwitchesOff) {
    auto& colours = engine.scene().createObject("Colours").addComponent<game::VX_DashboardColors>();
    // No frame runs before this check: with an empty image list the component disables itself as
    // soon as it is added.
    EXPECT_FALSE(colours.enabled());
}

TEST_F(Sliders, TheReaderShowsItsSlidersValueWithOneDecimal) {
    engine::ui::Slider& volume = slider("Volume");
    // The range has to reach past 7.25, or the value would be clamped before it is shown.
    volume.setRange(0.0f, 10.0f);
    engine::SceneObject& readerObject = engine.scene().createObject("Reader", &volume.object());
    auto& label = engine.scene().createObject("Label", &readerObject).addComponent<engine::ui::Text>();
    // The reader is added last because it finds its slider on the parent and its label among the
    // children at that moment; both links are checked before any frame runs.
    auto& reader = readerObject.addComponent<game::VX_UISliderTextReader>();
    EXPECT_EQ(reader.slider.get(), &volume);
    EXPECT_EQ(reader.text.get(), &label);
    volume.setValue(7.25f);
    engine.runFrames(1);
    // 7.25 is exact in binary and lies midway between 7.2 and 7.3; the tie goes to the even digit.
    EXPECT_EQ(label.text(), "7.2");
}

}  // namespace
