/*
 * Adds a listener, music and a small control panel to a showcase scene that has already been
 * built. It must run after the scene's builder, because it looks for the root object named
 * "Camera" and reads the fog distance the builder set. Without such a root there is no listener
 * and no music, but the interface is still made. The button and the slider act through callbacks
 * that run long after this function returns, so these capture a handle or a pointer to the scene
 * and no local references.
 */
#include "content/scenes/ShowcaseInterface.h"

#include <memory>
#include <string>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/vehicle/VX_CreateAudioSource.h"

namespace content::showcase {
namespace {

engine::SceneObject& rect(engine::Scene& scene, const char* name, engine::SceneObject& parent, glm::vec2 anchor,
                          glm::vec2 at, glm::vec2 size) {
    engine::SceneObject& o = scene.createObject(name, &parent);
    o.addComponent<engine::ui::RectTransform>().place(anchor, at, size);
    return o;
}

// Positions count from the parent's bottom-left corner, so half the parent's width centres a
// label: the title's x of 230 belongs to a panel 460 wide.
engine::ui::Text& label(engine::Scene& scene, engine::SceneObject& parent, const char* name, std::string text,
                        glm::vec2 at, glm::vec2 size, float fontSize) {
    auto& t = rect(scene, name, parent, {0.0f, 0.0f}, at, size).addComponent<engine::ui::Text>();
    t.setText(std::move(text));
    t.setFontSize(fontSize);
    t.color = {1, 1, 1, 1};
    t.horizontal = engine::ui::HorizontalAlign::Center;
    return t;
}

}  // namespace

void addInterfaceAndSound(engine::Scene& scene) {
    // Sound: the listener and the music ride on the camera.
    // The scene is still being built, so nothing is active yet: look through the roots.
    engine::SceneObject* camera = nullptr;
    // There is no early exit, so if several roots carry this name the last one wins.
    for (engine::SceneObject* root : scene.roots())
        if (root->name() == "Camera") camera = root;
    if (camera) {
        camera->addComponent<engine::AudioListener>();
        // A clip that is not in the registry only means silence; the listener is added either way.
        if (auto music = engine::ClipRegistry::instance().find("Music_Menu_1"))
            game::VX_CreateAudioSource::NewAudioSource(*camera, "Showcase Music", 0.0f, 0.0f, 0.3f, music, true, true,
                                                        false);
    }

    engine::SceneObject& canvasObject = scene.createObject("Showcase Canvas");
    canvasObject.addComponent<engine::ui::Canvas>();
    canvasObject.addComponent<engine::ui::RectTransform>();

    // A panel in the top-left corner (canvas space is y up, origin bottom-left).
    engine::SceneObject& panel = rect(scene, "Panel", canvasObject, {0.0f, 1.0f}, {260.0f, -150.0f}, {460.0f, 240.0f});
    auto& background = panel.addComponent<engine::ui::Image>();
    background.shape = engine::ui::Shape::RoundedRect;
    background.setCornerRadius(24.0f);
    background.color = {0.05f, 0.07f, 0.12f, 0.7f};
    label(scene, panel, "Title", "BRISKLANE", {230.0f, 195.0f}, {420.0f, 50.0f}, 40.0f);

    engine::SceneObject& horn = rect(scene, "Horn Button", panel, {0.0f, 0.0f}, {120.0f, 110.0f}, {180.0f, 70.0f});
    auto& hornImage = horn.addComponent<engine::ui::Image>();
    hornImage.shape = engine::ui::Shape::RoundedRect;
    hornImage.setCornerRadius(16.0f);
    hornImage.color = {0.95f, 0.45f, 0.1f, 1.0f};
    auto& button = horn.addComponent<engine::ui::Button>();
    label(scene, horn, "Label", "HONK", {90.0f, 20.0f}, {180.0f, 40.0f}, 28.0f);
    engine::Handle<engine::SceneObject> hornObject(horn);
    button.onClick.subscribe([hornObject] {
        // The horn may have been destroyed since the subscription, and the sound needs it as its
        // parent object.
        if (!hornObject) return;
        if (auto click = engine::ClipRegistry::instance().find("UI_ButtonClick"))
            game::VX_CreateAudioSource::NewAudioSource(*hornObject, "Click", 0.0f, 0.0f, 1.0f, click, false, true,
                                                        true);
    });

    // The slider: how far the fog lets you see, 60 to 400 m.
    engine::SceneObject& sliderObject = rect(scene, "Fog Slider", panel, {0.0f, 0.0f}, {340.0f, 110.0f}, {180.0f, 24.0f});
    auto& track = sliderObject.addComponent<engine::ui::Image>();
    track.shape = engine::ui::Shape::RoundedRect;
    track.setCornerRadius(12.0f);
    track.color = {1, 1, 1, 0.25f};
    engine::SceneObject& fill = scene.createObject("Fill", &sliderObject);
    auto& fillRect = fill.addComponent<engine::ui::RectTransform>();
    fillRect.stretch();
    auto& fillImage = fill.addComponent<engine::ui::Image>();
    fillImage.shape = engine::ui::Shape::RoundedRect;
    fillImage.setCornerRadius(12.0f);
    fillImage.color = {0.3f, 0.75f, 1.0f, 1.0f};
    auto& slider = sliderObject.addComponent<engine::ui::Slider>();
    slider.fillRect = fillRect;
    // The range is set before the value, so the scene's starting fog is placed on the right scale:
    // 260 m lies (260 - 60) / 340, or about 59%, along. The lower end stays above the showcase's
    // fog start of 40 m, and the upper end equals its camera's far plane.
    slider.setRange(60.0f, 400.0f);
    auto& fog = scene.module<engine::RenderSettings>();
    // Shows the current distance without reporting a change; the callback that writes to the fog
    // is attached only afterwards.
    slider.setValueWithoutNotify(fog.fogEnd);
    engine::Scene* owner = &scene;
    // The settings are looked up again at each change, through a scene pointer that must stay
    // valid as long as the slider exists.
    slider.onValueChanged.subscribe([owner](float metres) { owner->module<engine::RenderSettings>().fogEnd = metres; });
    label(scene, panel, "Fog Label", "FOG", {340.0f, 55.0f}, {180.0f, 36.0f}, 24.0f);
}

}  // namespace content::showcase
