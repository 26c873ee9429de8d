#include "content/scenes/Weather.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace content {

void addWeather(engine::SceneObject& camera, int dayOrNight) {
    const bool rain = dayOrNight == 2;
    if (!rain && dayOrNight != 3) return;
    // A wide disc above and ahead of the camera, emitting straight down; the drops travel
    // with the camera (local space), so the weather never runs out however fast the car.
    // Its near edge stays kWeatherNearDepth ahead of the lens: a drop passing closer would
    // be drawn as a streak or blot across much of the screen, costly and not rain-like.
    engine::SceneObject& o = camera.scene().createObject(rain ? "Rain" : "Snow", &camera);
    constexpr float kRadius = 22.0f;  // m
    o.transform().setLocalPosition({0.0f, 9.0f, kWeatherNearDepth + 3.0f + kRadius});
    o.transform().setLocalRotation(engine::math::euler(90.0f, 0.0f, 0.0f));
    auto& ps = o.addComponent<engine::ParticleSystem>();
    ps.space = engine::SimulationSpace::Local;
    ps.radius = kRadius;
    ps.coneAngle = rain ? 4.0f : 20.0f;
    ps.rateOverTime = rain ? 1300.0f : 350.0f;
    ps.maxParticles = rain ? 1800 : 2000;
    ps.startLifetime = rain ? engine::FloatRange{0.7f, 0.95f} : engine::FloatRange{4.0f, 5.5f};
    ps.startSpeed = rain ? engine::FloatRange{16.0f, 20.0f} : engine::FloatRange{1.2f, 2.2f};
    // Raindrops are thin streaks (motion blur, as the eye sees them); snowflakes soft dots.
    ps.startSize = rain ? engine::FloatRange{0.035f, 0.05f} : engine::FloatRange{0.10f, 0.18f};
    ps.stretch = rain ? 0.05f : 0.0f;
    ps.startColor = rain ? engine::Color{0.78f, 0.82f, 0.92f, 0.55f} : engine::Color{1.0f, 1.0f, 1.0f, 0.9f};
    ps.gravity = rain ? 0.4f : 0.02f;
    auto m = std::make_shared<engine::Material>(rain ? "Rain" : "Snow");
    m->blend = engine::BlendMode::Transparent;
    m->lit = false;
    m->texture = engine::makeSoftDisc(16);
    ps.material = m;
}

}  // namespace content
