#include "content/road/Road.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Content.h"
#include "content/road/RoadLook.h"
#include "content/road/Roadside.h"
#include "engine/assets/Registry.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/bomb/BL_BarrierCollisionProtector.h"

namespace content {
namespace {

using engine::SceneObject;
using Side = game::BL_BarrierCollisionProtector::CollisionSide;

constexpr float kTile = 50.0f;             // m, length of one ground collider
constexpr float kShoulderOuter = 12.5f;    // m from the centre line
constexpr float kBarrierInner = 10.5f;     // m, where the barrier volume starts
constexpr float kBarrierOuter = 11.5f;     // m, where it ends and the rail begins
constexpr float kRailThickness = 0.5f;     // m
constexpr float kRailHeight = 1.2f;        // m

SceneObject& part(SceneObject& parent, const std::string& name, const glm::vec3& at, int layer) {
    SceneObject& o = parent.scene().createObject(name, &parent);
    o.setLayer(layer);
    o.transform().setLocalPosition(at);
    return o;
}

void addMesh(SceneObject& o, engine::MeshPtr mesh, const engine::Color& color, const std::string& material) {
    o.addComponent<engine::MeshRenderer>(std::move(mesh), engine::makeMaterial(color, material));
}

// A ground slab whose top is at y = 0, in collider tiles along the segment.
void addGround(SceneObject& o, float width, const char* material) {
    for (float z = 0.0f; z < kRoadSegmentLength; z += kTile) {
        auto& box = o.addComponent<engine::BoxCollider>(glm::vec3(width, 1.0f, kTile),
                                                        glm::vec3(0.0f, -0.5f, z + kTile * 0.5f));
        box.setMaterial({material, 0.8f, 0.0f});
    }
}

void buildAsphalt(SceneObject& root, const RoadLook& style) {
    SceneObject& asphalt = part(root, "Asphalt", glm::vec3(0.0f), kRoadLayer);
    addGround(asphalt, 2.0f * kAsphaltHalfWidth, "Asphalt");
    // 4 m cells along the road: fine enough for the street lamps' per-vertex light.
    auto surface = engine::makePlane(2.0f * kAsphaltHalfWidth, kRoadSegmentLength, 4, 25);
    SceneObject& look = part(asphalt, "Asphalt Surface", {0.0f, 0.0f, kRoadSegmentLength * 0.5f}, kRoadLayer);
    auto material = engine::makeMaterial(style.asphalt, "Asphalt");
    material->reflection = style.asphaltReflection;
    material->smoothness = style.asphaltSmoothness;
    look.addComponent<engine::MeshRenderer>(std::move(surface), std::move(material));
}

void buildShoulders(SceneObject& root, const RoadLook& style) {
    const float width = kShoulderOuter - kAsphaltHalfWidth;
    for (float sign : {-1.0f, 1.0f}) {
        const float x = sign * (kAsphaltHalfWidth + width * 0.5f);
        SceneObject& shoulder = part(root, "Shoulder", {x, 0.0f, 0.0f}, kRoadLayer);
        addGround(shoulder, width, "Shoulder");
        SceneObject& look = part(shoulder, "Shoulder Surface", {0.0f, -0.02f, kRoadSegmentLength * 0.5f},
                                 engine::layers::kDefault);
        addMesh(look, engine::makePlane(width, kRoadSegmentLength), style.shoulder, "Shoulder");
    }
}

// Dashed lane lines between the lanes, a solid centre line and solid edge lines at the
// outer lanes' edges (the hard shoulders beyond are asphalt too), merged into one mesh.
void buildMarkings(SceneObject& root) {
    auto markings = std::make_shared<engine::Mesh>("Lane Markings");
    const auto stripe = [&](float x, float z, float length, float width) {
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), {x, 0.0f, z});
        markings->append(*engine::makePlane(width, length), at);
    };
    constexpr float kDash = 3.0f;
    constexpr float kDashSpacing = 12.5f;  // 8 dashes per segment, the pattern seamless across segments
    for (float x : {-kLaneWidth, kLaneWidth})
        for (float z = kDashSpacing * 0.5f; z < kRoadSegmentLength; z += kDashSpacing) stripe(x, z, kDash, 0.15f);
    stripe(0.0f, kRoadSegmentLength * 0.5f, kRoadSegmentLength, 0.2f);
    for (float x : {-2.0f * kLaneWidth - 0.1f, 2.0f * kLaneWidth + 0.1f})
        stripe(x, kRoadSegmentLength * 0.5f, kRoadSegmentLength, 0.15f);
    SceneObject& look = part(root, "Lane Markings", {0.0f, 0.01f, 0.0f}, engine::layers::kDefault);
    addMesh(look, markings, {0.92f, 0.92f, 0.88f, 1.0f}, "Lane Paint");
}

// The trigger that pushes the player's car back, then the rail that stops it for good.
void buildBarrier(SceneObject& root, Side side) {
    const float sign = side == Side::Left ? -1.0f : 1.0f;
    const char* name = side == Side::Left ? "Left Barrier" : "Right Barrier";
    const float volumeWidth = kBarrierOuter - kBarrierInner;
    SceneObject& volume = part(root, name, {sign * (kBarrierInner + volumeWidth * 0.5f), 0.0f, 0.0f},
                               engine::layers::kIgnoreRaycast);
    // One volume per side and segment (rays do not see triggers, so its length costs no
    // precision): a car along the barrier meets one volume at a time, not one per tile.
    volume.addComponent<engine::BoxCollider>(glm::vec3(volumeWidth, 2.0f, kRoadSegmentLength),
                                             glm::vec3(0.0f, 1.0f, kRoadSegmentLength * 0.5f))
        .setTrigger(true);
    volume.addComponent<game::BL_BarrierCollisionProtector>().collisionSide = side;

    const float railX = sign * (kBarrierOuter + kRailThickness * 0.5f);
    SceneObject& rail = part(root, "Guard Rail", {railX, 0.0f, 0.0f}, engine::layers::kDefault);
    for (float z = 0.0f; z < kRoadSegmentLength; z += kTile)
        rail.addComponent<engine::BoxCollider>(glm::vec3(kRailThickness, kRailHeight, kTile),
                                               glm::vec3(0.0f, kRailHeight * 0.5f, z + kTile * 0.5f));
    auto look = engine::makeBox({0.12f, 0.35f, kRoadSegmentLength}, {1, 1, 1, 1},
                                {0.0f, kRailHeight - 0.3f, kRoadSegmentLength * 0.5f});
    for (float z = 2.0f; z < kRoadSegmentLength; z += 4.0f)
        look->append(*engine::makeBox({0.12f, kRailHeight - 0.2f, 0.12f}, {1, 1, 1, 1},
                                      {0.0f, (kRailHeight - 0.2f) * 0.5f, z}));
    addMesh(rail, look, {0.7f, 0.72f, 0.75f, 1.0f}, "Guard Rail");
}

void buildSegment(SceneObject& root, const RoadLook& style, Landmark landmark, std::uint64_t seed) {
    root.setLayer(kRoadLayer);
    buildAsphalt(root, style);
    buildShoulders(root, style);
    buildMarkings(root);
    buildBarrier(root, Side::Left);
    buildBarrier(root, Side::Right);
    buildRoadside(root, style, landmark, seed);
}

void add(const char* name, int dayOrNight, Landmark landmark, std::uint64_t seed) {
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = name;
    recipe->build = [dayOrNight, landmark, seed](SceneObject& root) {
        buildSegment(root, roadLook(dayOrNight), landmark, seed);
    };
    engine::TemplateRegistry::instance().add(name, recipe);
}

}  // namespace

void registerRoad(int dayOrNight) {
    // Different seeds, so the two templates' trees and buildings do not repeat every 100 m.
    add(kRoadSegmentA, dayOrNight, Landmark::SignGantry, 0xA11EE5u);
    add(kRoadSegmentB, dayOrNight, Landmark::Overpass, 0xB21D6Eu);
}

}  // namespace content
