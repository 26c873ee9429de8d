#include "content/road/Roadside.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/road/RoadsideParts.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace content {
namespace {

using engine::SceneObject;

void addRenderer(SceneObject& root, const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr material) {
    SceneObject& o = root.scene().createObject(name, &root);
    o.setLayer(engine::layers::kDefault);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

engine::MaterialPtr landMaterial() {
    auto m = engine::makeMaterial({1, 1, 1, 1}, "Roadside");
    m->smoothness = 0.0f;  // grass, bark and render: no sun highlight (and no cost for one)
    return m;
}

// The light on flat, level ground: the scene's ambient plus its sun, the same everywhere.
engine::Color flatGroundLight(engine::Scene& scene) {
    engine::Color light = scene.module<engine::RenderSettings>().ambientLight;
    // While a scene is being built its objects are not active in the hierarchy yet: look at
    // their own switches instead (a lightning flash, switched off, does not count).
    std::vector<engine::Light*> all, lights;
    scene.findObjectsOfType(all, true);
    for (engine::Light* l : all) {
        bool on = l->enabled();
        for (const engine::SceneObject* o = &l->object(); o && on; o = o->parent()) on = o->activeSelf();
        if (on) lights.push_back(l);
    }
    const engine::Light* sun = nullptr;
    for (const engine::Light* l : lights)
        if (l->type == engine::LightType::Directional && (!sun || l->brightness() > sun->brightness())) sun = l;
    if (sun) {
        const float k = sun->intensity() * std::max(0.0f, -sun->transform().forward().y);
        light = {light.r + sun->color.r * k, light.g + sun->color.g * k, light.b + sun->color.b * k, 1.0f};
    }
    return light;
}

// Verges and fields cover much of the picture: drawn unlit with the scene's light on flat
// ground worked in, they look the same as lit ground at a fraction of the pixel cost (the
// street lamps' pools on them are decals anyway).
engine::MaterialPtr groundMaterial(engine::Scene& scene) {
    auto m = engine::makeMaterial(flatGroundLight(scene), "Roadside Ground");
    m->lit = false;
    return m;
}

// Dark glass by day; warm light from inside at night (drawn unlit, so it glows in the dark).
engine::MaterialPtr windowMaterial(const RoadLook& look) {
    auto m = engine::makeMaterial(look.windows, "Windows");
    if (look.windowsLit) {
        m->lit = false;
    } else {
        m->reflection = 0.25f;
        m->smoothness = 0.8f;
    }
    return m;
}

engine::MaterialPtr lampHeadMaterial(const RoadLook& look) {
    auto m = engine::makeMaterial(look.lampsLit ? engine::Color{1.0f, 0.9f, 0.7f, 1} : engine::Color{0.7f, 0.7f, 0.68f, 1},
                                  "Lamp Heads");
    m->lit = !look.lampsLit;
    return m;
}

engine::MaterialPtr lightPoolMaterial() {
    auto m = engine::makeMaterial({1.0f, 0.72f, 0.40f, 0.55f}, "Light Pools");
    m->blend = engine::BlendMode::Additive;
    m->lit = false;
    m->texture = engine::makeSoftDisc(64, 0.2f);
    return m;
}

}  // namespace

void buildRoadside(SceneObject& root, const RoadLook& look, Landmark landmark, std::uint64_t seed) {
    engine::Random random(seed);
    ShapeBuilder ground, land, windows, heads;
    auto pools = std::make_shared<engine::Mesh>("Light Pools");

    const float landmarkZ = kLandmarkZ[static_cast<int>(landmark)];
    roadside::KeepOut keepOut;
    if (landmark == Landmark::Overpass) keepOut = {landmarkZ - 8.0f, landmarkZ + 8.0f};

    roadside::addGround(ground, look);
    roadside::addTrees(land, look, random, keepOut);
    roadside::addBuildings(land, windows, look, random, keepOut);
    if (landmark == Landmark::SignGantry) roadside::addSignGantry(land, landmarkZ);
    else roadside::addOverpass(land, landmarkZ);
    roadside::addStreetLamps(root, land, heads, *pools, look);

    addRenderer(root, "Roadside Ground", ground.build("Roadside Ground"), groundMaterial(root.scene()));
    addRenderer(root, "Roadside", land.build("Roadside"), landMaterial());
    if (!windows.empty()) addRenderer(root, "Windows", windows.build("Windows"), windowMaterial(look));
    addRenderer(root, "Lamp Heads", heads.build("Lamp Heads"), lampHeadMaterial(look));
    if (pools->vertexCount() > 0) addRenderer(root, "Light Pools", pools, lightPoolMaterial());
}

}  // namespace content
