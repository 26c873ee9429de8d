#include "content/scenes/Storm.h"

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "game/scene/Lightning.h"
#include "game/scene/SkyFlash.h"

namespace content {
namespace {

// The flash: a cold second sun from high above, and a sky, haze and ambient light raised
// while it lasts (no extra layer over the picture: a full-screen veil cost about 5 ms a
// frame under software rendering).
engine::SceneObject& addFlash(engine::SceneObject& camera) {
    engine::SceneObject& flash = camera.scene().createObject("Lightning Flash", &camera);
    flash.setActive(false);
    engine::SceneObject& sky = camera.scene().createObject("Flash Light", &flash);
    sky.transform().setRotation(engine::math::euler(70.0f, 20.0f, 0.0f));
    auto& light = sky.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = {0.82f, 0.88f, 1.0f, 1};
    light.setIntensity(1.6f);
    flash.addComponent<game::SkyFlash>();
    return flash;
}

}  // namespace

void addLightning(engine::SceneObject& camera) {
    engine::SceneObject& storm = camera.scene().createObject("Lightning");
    storm.setActive(false);  // woken once set up
    auto& source = storm.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setVolume(0.9f);
    auto& lightning = storm.addComponent<game::Lightning>();
    lightning.lightning = addFlash(camera);
    if (auto thunder = engine::ClipRegistry::instance().find("Thunder")) lightning.Thunder.push_back(thunder);
    storm.setActive(true);
}

}  // namespace content
