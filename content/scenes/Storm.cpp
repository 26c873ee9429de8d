#include "content/scenes/Storm.h"

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/Lightning.h"

namespace content {
namespace {

// The flash: a cold second sun from high above, and a faint additive veil just in front of
// the camera that lifts the sky and the road together (a lit sky needs no extra pass).
engine::SceneObject& addFlash(engine::SceneObject& camera) {
    engine::SceneObject& flash = camera.scene().createObject("Lightning Flash", &camera);
    flash.setActive(false);
    engine::SceneObject& sky = camera.scene().createObject("Flash Light", &flash);
    sky.transform().setRotation(engine::math::euler(70.0f, 20.0f, 0.0f));
    auto& light = sky.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = {0.82f, 0.88f, 1.0f, 1};
    light.setIntensity(1.6f);

    engine::SceneObject& veil = camera.scene().createObject("Flash Veil", &flash);
    veil.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
    auto material = engine::makeMaterial({0.75f, 0.8f, 1.0f, 0.28f}, "Lightning Veil");
    material->blend = engine::BlendMode::Additive;
    material->lit = false;
    veil.addComponent<engine::MeshRenderer>(engine::makeQuad(4.0f, 3.0f), std::move(material));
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
