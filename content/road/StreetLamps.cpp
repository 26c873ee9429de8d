#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/road/RoadsideParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"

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
        pools.append(*engine::makePlane(kPoolSize, kPoolSize), at);
    }
}

}  // namespace content::roadside
