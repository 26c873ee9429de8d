// The stored image-effect switches: who creates a missing key decides its first value,
// the race camera applies them when it is created, the menu buttons only flip them.
#include <gtest/gtest.h>

#include "content/hud/CameraEffects.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Quality.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/BL_GraphicsLevel.h"
#include "game/garage/BL_ImageEffects.h"
#include "game/garage/BL_ImageEffectsButtons.h"
#include "tests/game/race/settings/FreshSettingsAssets.h"

namespace {

using game::BL_ImageEffects;
constexpr float kDt = 1.0f / 60.0f;

// Every test gets its own engine and an in-memory store, so none of the three keys exists until a
// camera or a button creates it. The order in which a test calls raceCamera and optionsPanel
// therefore decides whose defaults are stored.
struct ImageEffects : ::testing::Test {
    ImageEffects() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        engine.registerScene(0, {"Effects", {}});
        engine.loadSceneNow(0);
        props = game::BL_BrisklaneProperties::Instance();
        // Defaults unlike the buttons' own, so the two sources can be told apart.
        props->_defaultBloom = true;
        // The properties give 1, 0, 1 while the buttons store 0, 1, 0, so every key differs
        // between the two sources and a mix-up shows in whichever key it touches.
        props->_defaultFlares = false;
        props->_defaultHQLights = true;
    }
    // The stored switches are applied while the component is being created, with no frame needed,
    // so a test must have the keys as it wants them before calling this. Each call adds another
    // camera object and leaves earlier ones in place.
    BL_ImageEffects& raceCamera() {
        engine::SceneObject& o = engine.scene().createObject("Race Camera");
        return content::hud::addImageEffects(o);
    }
    // The rectangle, image and button go on before the switch, so they are already there for
    // whatever the switch looks up on its own object. The caller must run a frame before relying
    // on the switch's stored default.
    template <class Switch>
    Switch& effectButton() {
        engine::SceneObject& o = engine.scene().createObject("Button");
        o.addComponent<engine::ui::RectTransform>();
        o.addComponent<engine::ui::Image>();
        o.addComponent<engine::ui::Button>();
        return o.addComponent<Switch>();
    }
    void optionsPanel() {
        effectButton<game::BL_ImageEffects_Bloom>();
        effectButton<game::BL_ImageEffects_LensFlare>();
        effectButton<game::BL_ImageEffects_Lights>();
        engine.frame(kDt);  // the buttons look before their first frame
    }
    // The fallback of -1 stands for a missing key. Neither source of defaults writes it, so a key
    // that nobody created cannot pass for a stored 0 or 1.
    std::array<int, 3> stored() { return {prefs->getInt("Bloom", -1), prefs->getInt("LensFlare", -1), prefs->getInt("HQLights", -1)}; }
    engine::Quality& quality() { return engine.service<engine::Quality>(); }

    // Declared before the engine, so it is constructed first and destroyed last, and the settings
    // assets outlast everything in the scene.
    testsupport::FreshSettingsAssets fresh;
    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    game::BL_BrisklaneProperties* props = nullptr;
};

TEST_F(ImageEffects, TheOptionsButtonsMeetingTheKeysFirstStoreTheirOwnDefaults) {
    optionsPanel();
    EXPECT_EQ(stored(), (std::array<int, 3>{0, 1, 0}));
    // The camera comes second here. Had it written the properties' defaults, the store would now
    // read 1, 0, 1.
    BL_ImageEffects& fx = raceCamera();
    EXPECT_EQ(stored(), (std::array<int, 3>{0, 1, 0})) << "the camera only reads them now";
    EXPECT_FALSE(fx.bloom->enabled());
    EXPECT_TRUE(fx.flareLayer->enabled());
    EXPECT_EQ(quality().pixelLightCount(), 0);
}

TEST_F(ImageEffects, ARaceCameraMeetingTheKeysFirstStoresTheGamePropertiesDefaults) {
    BL_ImageEffects& fx = raceCamera();
    EXPECT_EQ(stored(), (std::array<int, 3>{1, 0, 1}));
    EXPECT_TRUE(fx.bloom->enabled());
    EXPECT_FALSE(fx.flareLayer->enabled());
    // The light switch sets a count rather than a flag: a stored 1 gives 10 pixel lights and a
    // stored 0 gives none.
    EXPECT_EQ(quality().pixelLightCount(), 10);
    optionsPanel();
    EXPECT_EQ(stored(), (std::array<int, 3>{1, 0, 1})) << "the buttons leave existing keys alone";
}

TEST_F(ImageEffects, CheckAppliesZeroAndOneAndLeavesEachSettingAloneForOtherValues) {
    BL_ImageEffects& fx = raceCamera();
    // The two values that are not switches cover both kept states: 7 must leave everything off and
    // -1 must leave everything on. Treating every non-zero value as on would fail at 7, and
    // treating negatives as off would fail at -1.
    struct Case {
        int value;
        bool effectOn;  // expected, starting from the opposite
        int lights;
    } cases[] = {{0, false, 0}, {1, true, 10}, {7, false, 0}, {-1, true, 10}};
    for (const Case& c : cases) {
        // A switch value starts from the opposite state; any other value must keep the state it finds.
        const bool other = c.value != 0 && c.value != 1;
        if (!other) {
            fx.bloom->setEnabled(!c.effectOn);
            fx.flareLayer->setEnabled(!c.effectOn);
            // For value 0 the count is preset to 10 and must drop to 0. For value 1 it is preset
            // to 0 and must rise to 10.
            quality().setPixelLightCount(c.lights == 10 ? 0 : 10);
        } else {
            fx.bloom->setEnabled(c.effectOn);
            fx.flareLayer->setEnabled(c.effectOn);
            quality().setPixelLightCount(c.lights);
        }
        for (const char* key : {"Bloom", "LensFlare", "HQLights"}) prefs->setInt(key, c.value);
        // The camera applied the earlier values when it was created and no frame runs in this
        // loop, so this call is what brings the new ones into effect.
        fx.Check();
        EXPECT_EQ(fx.bloom->enabled(), c.effectOn) << c.value;
        EXPECT_EQ(fx.flareLayer->enabled(), c.effectOn) << c.value;
        EXPECT_EQ(quality().pixelLightCount(), c.lights) << c.value;
    }
}

TEST_F(ImageEffects, AMissingBloomOrFlareLayerIsSkipped) {
    engine::SceneObject& plain = engine.scene().createObject("Camera Without Effects");
    // Added directly instead of through addImageEffects, so the object has neither a bloom nor a
    // flare layer to find. Creating the component must still store the light default of 1 and set
    // 10 lights.
    auto& fx = plain.addComponent<BL_ImageEffects>();
    EXPECT_FALSE(fx.bloom);
    EXPECT_FALSE(fx.flareLayer);
    EXPECT_EQ(quality().pixelLightCount(), 10) << "the lights still follow the switch";
}

TEST_F(ImageEffects, AButtonFlipsOnlyTheStoredValueAndTheNextRaceCameraAppliesIt) {
    BL_ImageEffects& fx = raceCamera();  // Bloom 1
    // The camera has already stored 1, so the button's first look leaves the key alone and the
    // first click takes it from 1 to 0.
    auto& bloomButton = effectButton<game::BL_ImageEffects_Bloom>();
    engine.frame(kDt);
    EXPECT_EQ(bloomButton.imageEffects.get(), &fx);
    EXPECT_NE(bloomButton.sprite.get(), nullptr);
    bloomButton.OnClick();
    EXPECT_EQ(prefs->getInt("Bloom"), 0);
    EXPECT_TRUE(fx.bloom->enabled()) << "the running camera keeps its bloom";
    // A second camera is needed to see the flip, because the stored 0 is read when a camera is
    // created.
    BL_ImageEffects& next = raceCamera();
    EXPECT_FALSE(next.bloom->enabled());
    bloomButton.OnClick();
    EXPECT_EQ(prefs->getInt("Bloom"), 1);

    prefs->setInt("Bloom", 5);
    bloomButton.OnClick();
    EXPECT_EQ(prefs->getInt("Bloom"), 5) << "a value that is not a switch is left alone";
}

TEST_F(ImageEffects, EachButtonFlipsItsOwnKey) {
    optionsPanel();
    std::vector<game::BL_ImageEffectsSwitch*> buttons;
    // Searching by the shared base type collects all three kinds of switch. The order found does
    // not matter, since each pass compares the store just before and just after its own click.
    engine.scene().findObjectsOfType(buttons);
    ASSERT_EQ(buttons.size(), 3u);
    for (game::BL_ImageEffectsSwitch* b : buttons) {
        const auto before = stored();
        b->OnClick();
        const auto after = stored();
        int changed = 0;
        // Each differing key adds one. From 0, 1, 0 a click on the bloom button gives 1, 1, 0, a
        // count of 1, and a button that also touched a neighbour's key would give 2.
        for (size_t i = 0; i < 3; ++i) changed += before[i] != after[i];
        EXPECT_EQ(changed, 1) << b->key();
        EXPECT_EQ(prefs->getInt(b->key()), b->isOn() ? 1 : 0);
    }
}

TEST(GraphicsLevel, EachButtonSetsTheRenderersNamedLevelAndOtherValuesDoNothing) {
    engine::Engine engine;
    engine.registerScene(0, {"Menu", {}});
    engine.loadSceneNow(0);
    auto& level = engine.scene().createObject("Quality Button").addComponent<game::BL_GraphicsLevel>();
    using L = game::BL_GraphicsLevel::graphicsLevel;
    struct Case {
        L level;
        int renderer;
    } cases[] = {{L::High, 5}, {L::Low, 1}, {L::Medium, 3}, {static_cast<L>(7), 3}};
    // The order of the cases matters, since they share one renderer: the out-of-range 7 comes
    // after Medium and must leave the level at 3.
    for (const Case& c : cases) {
        level._graphicsLevel = c.level;
        level.OnClick();
        EXPECT_EQ(engine.service<engine::Quality>().level(), c.renderer) << static_cast<int>(c.level);
    }
}

}  // namespace
