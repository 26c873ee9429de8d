#include "content/road/Road.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Content.h"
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

void buildAsphalt(SceneObject& root) {
    SceneObject& asphalt = part(root, "Asphalt", glm::vec3(0.0f), kRoadLayer);
    addGround(asphalt, 2.0f * kAsphaltHalfWidth, "Asphalt");
    auto surface = engine::makePlane(2.0f * kAsphaltHalfWidth, kRoadSegmentLength, 2, 10);
    SceneObject& look = part(asphalt, "Asphalt Surface", {0.0f, 0.0f, kRoadSegmentLength * 0.5f}, kRoadLayer);
    addMesh(look, surface, {0.18f, 0.18f, 0.2f, 1.0f}, "Asphalt");
}

void buildShoulders(SceneObject& root) {
    const float width = kShoulderOuter - kAsphaltHalfWidth;
    for (float sign : {-1.0f, 1.0f}) {
        const float x = sign * (kAsphaltHalfWidth + width * 0.5f);
        SceneObject& shoulder = part(root, "Shoulder", {x, 0.0f, 0.0f}, kRoadLayer);
        addGround(shoulder, width, "Shoulder");
        SceneObject& look = part(shoulder, "Shoulder Surface", {0.0f, -0.02f, kRoadSegmentLength * 0.5f},
                                 engine::layers::kDefault);
        addMesh(look, engine::makePlane(width, kRoadSegmentLength), {0.42f, 0.38f, 0.3f, 1.0f}, "Shoulder");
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

void buildLampPosts(SceneObject& root) {
    for (float sign : {-1.0f, 1.0f}) {
        SceneObject& post = part(root, "Lamp Post", {sign * 12.2f, 0.0f, kRoadSegmentLength * 0.5f},
                                 engine::layers::kDefault);
        auto look = engine::makeBox({0.2f, 8.0f, 0.2f}, {1, 1, 1, 1}, {0.0f, 4.0f, 0.0f});
        look->append(*engine::makeBox({1.6f, 0.15f, 0.3f}, {1, 1, 1, 1}, {-sign * 0.8f, 8.0f, 0.0f}));
        addMesh(post, look, {0.35f, 0.36f, 0.38f, 1.0f}, "Lamp Post");
    }
}

void buildSegment(SceneObject& root, bool lampPosts) {
    root.setLayer(kRoadLayer);
    buildAsphalt(root);
    buildShoulders(root);
    buildMarkings(root);
    buildBarrier(root, Side::Left);
    buildBarrier(root, Side::Right);
    if (lampPosts) buildLampPosts(root);
}

void add(const char* name, bool lampPosts) {
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = name;
    recipe->build = [lampPosts](SceneObject& root) { buildSegment(root, lampPosts); };
    engine::TemplateRegistry::instance().add(name, recipe);
}

}  // namespace

void registerRoad() {
    add(kRoadSegmentA, false);
    add(kRoadSegmentB, true);
}

}  // namespace content
