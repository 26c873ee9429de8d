/*
 * Hangs a car's lamps, exhaust and blob shadow on its root from a layout that gives only the
 * right-hand lamps. addCarLamps describes each kind of lamp once, then addLamp builds it for both
 * sides with the position mirrored. Every lamp is an object with a light and the game's lamp
 * components, plus a child for its glass and, where wanted, one for a flare; headlights also get a
 * beam projector. Flares, flame light and particle emission start off, to be raised by the game's
 * components at run time.
 */
#include "content/cars/CarLamps.h"

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Texture.h"
#include "game/race/effects/BL_HeadlightProjector.h"
#include "game/race/effects/BL_LensFlare.h"
#include "game/race/effects/BL_ShadowRotConst.h"
#include "game/vehicle/effects/VX_Exhaust.h"
#include "game/vehicle/lights/VX_Light.h"
#include "game/vehicle/lights/VX_LightEmission.h"

namespace content::cars {
namespace {

using LampType = game::VX_Light::LightType;
using engine::Color;

// What the lamps of one kind have in common; only the name and position differ between the two
// sides. It is filled by position in addCarLamps, so the order of the fields matters.
struct LampLook {
    LampType type;
    engine::LightType light;
    Color color;
    float range;        // m
    glm::vec3 glass;    // m, size of the glass box
    bool redGlow;       // glass without a texture glows red
    bool flare;
};

// Copies the parent's layer at creation, so the root's layer reaches every descendant made here,
// but a later change to the root's layer is not passed on by this function.
engine::SceneObject& child(engine::SceneObject& parent, const std::string& name, const glm::vec3& at) {
    engine::SceneObject& o = parent.scene().createObject(name, &parent);
    o.setLayer(parent.layer());
    o.transform().setLocalPosition(at);
    return o;
}

engine::MaterialPtr glowMaterial(const char* name, engine::BlendMode blend, float hardness) {
    auto m = std::make_shared<engine::Material>(name);
    m->blend = blend;
    // Unlit, so the glow, beam or smoke keeps its own colour whatever light falls on it.
    m->lit = false;
    m->texture = engine::makeSoftDisc(64, hardness);
    return m;
}

void addFlare(engine::SceneObject& lamp, const Color& color) {
    engine::SceneObject& f = child(lamp, "Flare", glm::vec3(0.0f));
    auto& flare = f.addComponent<engine::LensFlare>();
    flare.color = color;
    // Dark at first, so a newly made car shows no flare on lamps that are off.
    flare.brightness = 0.0f;
    flare.size = 0.08f;
    f.addComponent<game::BL_LensFlare>();
}

// The headlight's patch of light on the road, tipped down a little from the lamp.
void addBeam(engine::SceneObject& lamp) {
    engine::SceneObject& b = child(lamp, "Headlight Beam", glm::vec3(0.0f));
    b.transform().setLocalRotation(engine::math::euler(8.0f, 0.0f, 0.0f));
    auto& p = b.addComponent<engine::Projector>();
    p.aspectRatio = 1.2f;
    p.material = glowMaterial("Headlight Beam", engine::BlendMode::Additive, 0.2f);
    // The beam art's own gain: the tint from the lamp is a quarter of it at night, which on
    // dark asphalt alone would hardly show.
    p.color = {3.0f, 3.0f, 3.0f, 1.0f};
    b.addComponent<game::BL_HeadlightProjector>();
}

// Returns the lamp so that the caller can hang more on it, as addCarLamps does with the headlight
// beam.
engine::SceneObject& addLamp(engine::SceneObject& root, const std::string& name, const glm::vec3& at,
                             const LampLook& look) {
    engine::SceneObject& lamp = child(root, name, at);
    auto& light = lamp.addComponent<engine::Light>();
    light.type = look.light;
    light.color = look.color;
    light.setRange(look.range);
    // A cone angle matters only for a spot; the point lights shine all round.
    if (look.light == engine::LightType::Spot) light.setSpotAngle(90.0f);
    auto& vx = lamp.addComponent<game::VX_Light>();
    vx.lightType = look.type;

    engine::SceneObject& glass = child(lamp, "Glass", glm::vec3(0.0f));
    // The material is made per lamp, not per kind, so altering the glass of one lamp leaves its
    // twin on the other side alone.
    auto glassMaterial = engine::makeMaterial(look.color, name + " Glass");
    auto& renderer = glass.addComponent<engine::MeshRenderer>(engine::makeBox(look.glass), glassMaterial);
    auto& glow = lamp.addComponent<game::VX_LightEmission>();
    // The emission component sits on the lamp while the renderer sits on the glass child, so it
    // has to be told which one to drive. The glass has a single material, hence index 0.
    glow.lightRenderer = &renderer;
    glow.materialIndex = 0;
    glow.noTexture = look.redGlow;

    if (look.flare) addFlare(lamp, look.color);
    return lamp;
}

// Builds a chain of pipe, flame and flame light. Smoke belongs to the pipe itself, and the
// children inherit its half turn.
engine::SceneObject& addExhaust(engine::SceneObject& root, const glm::vec3& at) {
    engine::SceneObject& pipe = child(root, "Exhaust", at);
    pipe.transform().setLocalRotation(engine::math::euler(0.0f, 180.0f, 0.0f));  // emits backwards
    auto& smoke = pipe.addComponent<engine::ParticleSystem>();
    // World space leaves puffs where they were emitted, so they trail behind a moving car instead
    // of being carried along with it.
    smoke.space = engine::SimulationSpace::World;
    // Puffs a little wider than the tailpipe that grow and fade out within a second: a car
    // at rest on creep throttle smokes at the full rate, and large puffs under a camera
    // looking down cover the screen with blended layers (the cost of software rendering).
    smoke.startLifetime = {0.8f, 1.2f};
    smoke.startColor = {0.55f, 0.55f, 0.55f, 0.35f};
    smoke.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
    smoke.endSize = 2.0f;
    smoke.coneAngle = 10.0f;
    smoke.maxParticles = 64;  // the thick cloud's rate times its longest life
    smoke.emission = false;  // the exhaust decides once the engine runs
    smoke.material = glowMaterial("Exhaust Smoke", engine::BlendMode::Transparent, 0.0f);

    engine::SceneObject& burst = child(pipe, "Exhaust Flame", glm::vec3(0.0f));
    auto& flame = burst.addComponent<engine::ParticleSystem>();
    // Short lives keep the flame small: at most 4 m/s * 0.1 s = 0.4 m long. At 60 a second only
    // about 6 particles live at once, well under the cap of 20.
    flame.startLifetime = {0.05f, 0.1f};
    flame.startSpeed = {3.0f, 4.0f};
    flame.startSize = {0.25f, 0.35f};
    flame.endSize = 0.3f;
    flame.coneAngle = 5.0f;
    flame.rateOverTime = 60.0f;
    flame.maxParticles = 20;
    flame.emission = false;
    flame.material = glowMaterial("Exhaust Flame", engine::BlendMode::Additive, 0.3f);

    // Local +z points to the car's rear because of the pipe's turn, so the light sits 0.2 m behind
    // the tailpipe, inside the flame.
    engine::SceneObject& glowObject = child(burst, "Flame Light", glm::vec3(0.0f, 0.0f, 0.2f));
    auto& glow = glowObject.addComponent<engine::Light>();
    glow.type = engine::LightType::Point;
    glow.color = {1.0f, 0.4f, 0.1f, 1.0f};
    glow.setRange(3.0f);
    // The light exists from the start but adds nothing until its intensity is raised.
    glow.setIntensity(0.0f);

    auto& exhaust = pipe.addComponent<game::VX_Exhaust>();
    // The flame is on a child object, so the exhaust component is handed it explicitly.
    exhaust.flame = &flame;
    exhaust.smokeSizeScale = 0.25f;  // idle puffs start at 0.6 m, the thick cloud at 1.25 m
    return pipe;
}

engine::SceneObject& addShadow(engine::SceneObject& root, const glm::vec2& size) {
    // Raised 5 cm above the root's ground plane, so the shadow does not start out level with the
    // road surface.
    engine::SceneObject& s = child(root, "Blob Shadow", {0.0f, 0.05f, 0.0f});
    auto& blob = s.addComponent<engine::BlobShadow>();
    blob.size = size;
    s.addComponent<game::BL_ShadowRotConst>();
    return s;
}

// A side of -1 gives the left and 1 the right: a headlight at x = 0.6 goes to -0.6 and 0.6, with
// height and depth unchanged.
glm::vec3 mirrored(const glm::vec3& p, float side) { return {p.x * side, p.y, p.z}; }

}  // namespace

CarLampSet addCarLamps(engine::SceneObject& carRoot, const LampLayout& layout) {
    const Color warmWhite{1.0f, 0.95f, 0.85f, 1.0f};
    const Color red{1.0f, 0.05f, 0.05f, 1.0f};
    const Color amber{1.0f, 0.6f, 0.1f, 1.0f};
    const LampLook head{LampType::HeadLight, engine::LightType::Spot, warmWhite, 50.0f, layout.headlight.glass, false, true};
    const LampLook brake{LampType::BrakeLight, engine::LightType::Point, red, 4.0f, layout.brakeLight.glass, true, true};
    const LampLook reverse{LampType::ReverseLight, engine::LightType::Point, {1, 1, 1, 1}, 4.0f,
                           layout.reverseLight.glass, false, false};
    // The front and rear indicators differ only in the size of their glass.
    const LampLook frontIndicator{LampType::Indicator, engine::LightType::Point, amber, 3.0f,
                                  layout.frontIndicator.glass, false, false};
    const LampLook rearIndicator{LampType::Indicator, engine::LightType::Point, amber, 3.0f,
                                 layout.rearIndicator.glass, false, false};

    CarLampSet made;
    const char* sides[2] = {"Left", "Right"};
    const float signs[2] = {-1.0f, 1.0f};
    // The left lamp is made first, so index 0 of the headlight, brake and reverse lists is the
    // left one and index 1 the right.
    for (int i = 0; i < 2; ++i) {
        const std::string side = sides[i];
        engine::SceneObject& h = addLamp(carRoot, "Headlight " + side, mirrored(layout.headlight.at, signs[i]), head);
        addBeam(h);
        made.headlights.push_back(&h);
        made.brakeLights.push_back(
            &addLamp(carRoot, "Brake Light " + side, mirrored(layout.brakeLight.at, signs[i]), brake));
        made.reverseLights.push_back(
            &addLamp(carRoot, "Reverse Light " + side, mirrored(layout.reverseLight.at, signs[i]), reverse));
    }
    // Two separate loops give the indicator list the order front left, front right, rear left,
    // rear right; code that indexes it relies on that.
    for (int i = 0; i < 2; ++i)
        made.indicators.push_back(&addLamp(carRoot, std::string("Indicator Front ") + sides[i],
                                           mirrored(layout.frontIndicator.at, signs[i]), frontIndicator));
    for (int i = 0; i < 2; ++i)
        made.indicators.push_back(&addLamp(carRoot, std::string("Indicator Rear ") + sides[i],
                                           mirrored(layout.rearIndicator.at, signs[i]), rearIndicator));
    // Exhaust and shadow are single and already placed in car space, so neither goes through
    // mirrored.
    made.exhaust = &addExhaust(carRoot, layout.exhaust);
    made.shadow = &addShadow(carRoot, layout.shadow);
    return made;
}

}  // namespace content::cars
