#include "content/road/Roadside.h"

#include <memory>
#include <string>

#include "content/road/RoadsideParts.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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
    m->smoothness = 0.05f;  // grass, bark and render: no sun highlight to speak of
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
    ShapeBuilder land, windows, heads;
    auto pools = std::make_shared<engine::Mesh>("Light Pools");

    const float landmarkZ = kLandmarkZ[static_cast<int>(landmark)];
    roadside::KeepOut keepOut;
    if (landmark == Landmark::Overpass) keepOut = {landmarkZ - 8.0f, landmarkZ + 8.0f};

    roadside::addGround(land, look);
    roadside::addTrees(land, look, random, keepOut);
    roadside::addBuildings(land, windows, look, random, keepOut);
    if (landmark == Landmark::SignGantry) roadside::addSignGantry(land, landmarkZ);
    else roadside::addOverpass(land, landmarkZ);
    roadside::addStreetLamps(root, land, heads, *pools, look);

    addRenderer(root, "Roadside", land.build("Roadside"), landMaterial());
    if (!windows.empty()) addRenderer(root, "Windows", windows.build("Windows"), windowMaterial(look));
    addRenderer(root, "Lamp Heads", heads.build("Lamp Heads"), lampHeadMaterial(look));
    if (pools->vertexCount() > 0) addRenderer(root, "Light Pools", pools, lightPoolMaterial());
}

}  // namespace content
