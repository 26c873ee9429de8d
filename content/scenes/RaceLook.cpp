#include "content/scenes/RaceLook.h"

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace content {
namespace {

using engine::Color;

struct Look {
    Color skyTop, skyHorizon, skyBottom, ambient, sun;
    float sunIntensity;
    float sunPitch;  // degrees below the horizon the sun shines down at
    float fogStart, fogEnd;
};

// The fog is the horizon colour, so the road melts into the sky before it ends.
const Look kLooks[4] = {
    // Day: a clear afternoon with a summer haze that takes the land by a third of a kilometre.
    {{0.20f, 0.42f, 0.80f, 1}, {0.74f, 0.83f, 0.92f, 1}, {0.42f, 0.44f, 0.42f, 1}, {0.40f, 0.42f, 0.47f, 1},
     {1.00f, 0.96f, 0.88f, 1}, 1.10f, 48.0f, 80.0f, 330.0f},
    // Night: moonlight, dark haze; the cars' and street lamps do the work.
    {{0.01f, 0.02f, 0.06f, 1}, {0.06f, 0.08f, 0.14f, 1}, {0.02f, 0.02f, 0.03f, 1}, {0.07f, 0.08f, 0.12f, 1},
     {0.55f, 0.62f, 0.85f, 1}, 0.22f, 35.0f, 40.0f, 260.0f},
    // Rain: low grey cloud, short sight.
    {{0.30f, 0.33f, 0.38f, 1}, {0.46f, 0.49f, 0.53f, 1}, {0.22f, 0.23f, 0.24f, 1}, {0.30f, 0.32f, 0.36f, 1},
     {0.70f, 0.74f, 0.80f, 1}, 0.45f, 60.0f, 25.0f, 190.0f},
    // Snow: white overcast with a cold blue haze that starts close.
    {{0.60f, 0.66f, 0.75f, 1}, {0.80f, 0.85f, 0.92f, 1}, {0.82f, 0.85f, 0.90f, 1}, {0.56f, 0.60f, 0.68f, 1},
     {0.92f, 0.95f, 1.00f, 1}, 0.75f, 55.0f, 15.0f, 200.0f},
};

const Look& lookOf(int dayOrNight) { return kLooks[dayOrNight >= 0 && dayOrNight < 4 ? dayOrNight : 0]; }

}  // namespace

float raceViewDistance(int dayOrNight) { return lookOf(dayOrNight).fogEnd; }

void applyRaceLook(engine::Scene& scene, int dayOrNight) {
    const Look& look = lookOf(dayOrNight);
    auto& rs = scene.module<engine::RenderSettings>();
    rs.skyTop = look.skyTop;
    rs.skyHorizon = look.skyHorizon;
    rs.skyBottom = look.skyBottom;
    rs.skyExponent = 1.4f;
    rs.ambientLight = look.ambient;
    rs.fog = true;
    rs.fogMode = engine::FogMode::Linear;
    rs.fogColor = look.skyHorizon;
    rs.fogStart = look.fogStart;
    rs.fogEnd = look.fogEnd;

    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(engine::math::euler(look.sunPitch, -35.0f, 0.0f));
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = look.sun;
    light.setIntensity(look.sunIntensity);
}

}  // namespace content
