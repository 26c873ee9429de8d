#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/road/RoadsideParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"

namespace content::roadside {
namespace {

constexpr float kPoleX = 12.9f;     // m, just beyond the shoulder
constexpr float kPoleHeight = 9.0f; // m
constexpr float kHeadX = 10.0f;     // m, the arm reaches over the hard shoulder
constexpr float kPoolX = 7.6f;      // m, where the light pool is centred (edge lane)
constexpr float kPoolSize = 15.0f;  // m across
const engine::Color kPole{0.36f, 0.37f, 0.40f, 1};
const engine::Color kSodium{1.0f, 0.74f, 0.42f, 1};

struct Lamp {
    float side;  // -1 left, +1 right
    float z;
};
// A pool of light lying on the road: a twelve-sided disc around the pool texture's lit
// circle rather than its whole square, whose corners are dark and would only cost blending.
// The disc reaches 92% of the texture's radius (its soft edge is under 4% there).
std::shared_ptr<engine::Mesh> poolDisc(float size) {
    constexpr int kSides = 12;
    constexpr float kReach = 0.92f;
    const float step = 2.0f * 3.14159265f / static_cast<float>(kSides);
    // The polygon's corners sit outside the circle it is drawn around.
    const float corner = 0.5f * kReach / std::cos(step * 0.5f);
    std::vector<glm::vec3> p{{0.0f, 0.0f, 0.0f}};
    std::vector<glm::vec2> uv{{0.5f, 0.5f}};
    for (int i = 0; i < kSides; ++i) {
        const float a = -step * static_cast<float>(i);  // clockwise seen from above, like makePlane
        const glm::vec2 at(std::cos(a) * corner, std::sin(a) * corner);
        p.emplace_back(at.x * size, 0.0f, at.y * size);
        uv.emplace_back(0.5f + at.x, 0.5f + at.y);
    }
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < kSides; ++i) {
        for (uint32_t k : {0u, 1u + i, 1u + (i + 1) % kSides}) idx.push_back(k);
    }
    auto mesh = std::make_shared<engine::Mesh>("Light Pool");
    const size_t count = p.size();
    mesh->setPositions(std::move(p));
    mesh->setNormals(std::vector<glm::vec3>(count, glm::vec3(0.0f, 1.0f, 0.0f)));
    mesh->setUvs(std::move(uv));
    mesh->setColors(std::vector<engine::Color>(count, engine::Color{1, 1, 1, 1}));
    mesh->setIndices(std::move(idx));
    return mesh;
}

// Every 50 m on each side, the sides staggered by 25 m: a lamp every 25 m along the road.
const Lamp kLamps[] = {{-1.0f, 12.5f}, {1.0f, 37.5f}, {-1.0f, 62.5f}, {1.0f, 87.5f}};

}  // namespace

void addStreetLamps(engine::SceneObject& root, ShapeBuilder& land, ShapeBuilder& heads, engine::Mesh& pools,
                    const RoadLook& look) {
    for (const Lamp& lamp : kLamps) {
        const float s = lamp.side;
        land.box({s * kPoleX, kPoleHeight * 0.5f, lamp.z}, {0.22f, kPoleHeight, 0.22f}, kPole);
        land.box({s * (kPoleX + kHeadX) * 0.5f, kPoleHeight - 0.1f, lamp.z}, {kPoleX - kHeadX + 0.2f, 0.14f, 0.18f},
                 kPole);
        heads.box({s * kHeadX, kPoleHeight - 0.25f, lamp.z}, {1.1f, 0.18f, 0.45f}, {1, 1, 1, 1}, true);
        if (!look.lampsLit) continue;

        // A real light for the cars driving through; the road's pool is baked into a decal
        // (the light budget lights only the nearest lamps per pixel, and the asphalt's
        // coarse grid would blur a per-vertex pool).
        engine::SceneObject& o = root.scene().createObject("Street Light", &root);
        o.transform().setLocalPosition({s * kHeadX, kPoleHeight - 0.6f, lamp.z});
        auto& light = o.addComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = kSodium;
        light.setRange(18.0f);
        light.setIntensity(1.3f);
        // The car's headlights keep the per-pixel slots; lamps light per vertex.
        light.renderMode = engine::LightRenderMode::ForceVertex;

        const glm::mat4 at = glm::translate(glm::mat4(1.0f), {s * kPoolX, 0.025f, lamp.z});
        pools.append(*poolDisc(kPoolSize), at);
    }
}

}  // namespace content::roadside
