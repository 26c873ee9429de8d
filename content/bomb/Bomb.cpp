/*
 * Builds the explosion effect and the bomb that is fixed to a car. The explosion is registered as
 * a template holding only a build function, which fills in whatever root object it is given and
 * schedules that root's removal. The bomb is built directly in the car's scene as a casing with a
 * lamp below it in the hierarchy.
 */
#include "content/bomb/Bomb.h"

#include <memory>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/race/bomb/BL_Bomb.h"

namespace content {
namespace {

// A fireball: one burst of hot sparks thrown wide, fading to dark smoke, and a flash.
void buildExplosion(engine::SceneObject& root) {
    auto& burst = root.addComponent<engine::ParticleSystem>();
    burst.looping = false;
    burst.duration = 1.0f;
    // With no steady rate and no looping, the single burst below is the only source of particles.
    burst.rateOverTime = 0.0f;
    burst.bursts = {{0.0f, 80, 1, 0.1f}};
    burst.startLifetime = {0.6f, 1.4f};
    burst.startSpeed = {4.0f, 12.0f};
    burst.startSize = {0.6f, 1.4f};
    burst.endSize = 3.0f;
    burst.startColor = {1.0f, 0.62f, 0.2f, 1.0f};
    // Alpha ends at zero, so particles fade out instead of vanishing abruptly.
    burst.endTint = {0.25f, 0.22f, 0.2f, 0.0f};
    burst.gravity = -0.1f;
    burst.drag = 1.5f;
    burst.coneAngle = 80.0f;
    burst.radius = 0.8f;
    burst.space = engine::SimulationSpace::World;
    burst.maxParticles = 120;
    auto material = std::make_shared<engine::Material>("Explosion");
    material->blend = engine::BlendMode::Additive;
    material->lit = false;
    material->texture = engine::makeSoftDisc(32);
    burst.material = material;
    // The cone points along +z; turn it up so the fireball rises.
    root.transform().setLocalRotation(engine::math::euler(-90.0f, 0.0f, 0.0f));

    // A child of the root, so the light goes away together with the sparks.
    engine::SceneObject& flash = root.scene().createObject("Flash", &root);
    auto& light = flash.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1.0f, 0.6f, 0.25f, 1.0f};
    light.setIntensity(3.0f);
    light.setRange(25.0f);

    // Destruction is delayed, not immediate. Sparks live up to 1.4 s, so a lifetime shorter than
    // that would cut the longest ones off.
    root.engine().destroy(root, kExplosionLifetime);
}

}  // namespace

void registerBombContent() {
    auto explosion = std::make_shared<engine::Template>();
    explosion->name = kExplosionTemplate;
    explosion->build = buildExplosion;
    engine::TemplateRegistry::instance().add(kExplosionTemplate, explosion);
}

// The position is in the car's local space, because the bomb is the car's child and moves with it.
engine::SceneObject& addBomb(engine::SceneObject& car, const glm::vec3& at) {
    engine::Scene& scene = car.scene();
    engine::SceneObject& bomb = scene.createObject("Bomb", &car);
    bomb.transform().setLocalPosition(at);
    bomb.addComponent<engine::MeshRenderer>(engine::makeBox({0.5f, 0.3f, 0.4f}),
                                            engine::makeMaterial({0.15f, 0.15f, 0.15f, 1.0f}, "Bomb Casing"));

    engine::SceneObject& lamp = scene.createObject("Bomb Lamp", &bomb);
    lamp.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
    auto& light = lamp.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1.0f, 0.1f, 0.05f, 1.0f};
    light.setRange(6.0f);
    // The lamp starts dark; it stays so until something raises the intensity.
    light.setIntensity(0.0f);
    // Added last, when the casing and the lamp child are already in place.
    bomb.addComponent<game::BL_Bomb>();
    return bomb;
}

}  // namespace content
