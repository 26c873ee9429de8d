#pragma once
// What to draw this frame and in which order, worked out without touching GL: for
// each camera (by depth) its view, its lights, and its draw commands after frustum
// culling, layer masks and batching. The GL backend only executes the plan, so all of
// these decisions are testable headlessly.
//
// Order within a camera: opaque commands grouped by material, the group with the
// nearest member first and nearest first within a group (so the depth test can skip
// hidden pixels early while each material's state is set once); groups that only lie
// flat (roads, ground: see liesFlat) come after all the others, since what stands on
// them hides much of them and they hide little of it. Then the blob
// shadows in one command, then the sky where nothing was drawn, then transparent
// commands farthest first. Small opaque meshes (up to kBatchVertexLimit vertices)
// that share a material are merged into one command; their triangles are moved into
// world space on the CPU every frame. Those that a per-pixel light reaches and those
// that none reaches are merged apart (see DrawCommand::pixelLit).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class Engine;

inline constexpr size_t kBatchVertexLimit = 512;

struct DrawCommand {
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;  // null: a range of the pass's CPU-built geometry (world space)
    glm::mat4 model{1.0f};
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float distance = 0.0f;  // from the camera to the middle of what is drawn
    bool cullFaces = true;  // effects (particles, trails, beams) are seen from both sides
    int mergedCount = 1;    // how many renderers this command draws
    // Some per-pixel light of the pass reaches what it draws. When none does, every pixel
    // light would add exactly nothing (they fade to zero at their range), so the backend
    // draws it with a program that leaves them out: the same picture for less work.
    bool pixelLit = true;
    // Its box is far wider and longer than it is tall (a road, a field): drawn after what
    // stands up, with its material's other commands, when all of them lie flat.
    bool liesFlat = false;
};

// A box at least four times as wide and as long as it is tall.
bool liesFlat(const Bounds& bounds);

struct ViewSetup {
    const Camera* camera = nullptr;
    int x = 0, y = 0, width = 1, height = 1;  // pixels of the target, from its bottom-left
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    bool mirrored = false;
    CameraClear clear = CameraClear::Sky;
    Color background;
};

struct FlareCommand {
    glm::vec2 ndc{0.0f};    // where its source is on screen, -1..1
    float depth = 1.0f;     // the source's depth 0..1 (1: infinitely far)
    Color color;
    float brightness = 1.0f;
    float size = 0.25f;
};

struct CameraPass {
    ViewSetup view;
    LightSelection lights;
    std::vector<DrawCommand> opaque;
    std::vector<DrawCommand> shadows;
    std::vector<DrawCommand> transparent;
    RenderGeometry geometry;  // what the commands without a mesh draw
    std::vector<FlareCommand> flares;
    int culled = 0;  // renderers and effects left out by the frustum
};

struct FramePlan {
    int width = 0, height = 0;
    RenderLook look;
    QualityPreset quality;
    std::vector<CameraPass> passes;
    // Enabled lights other than the brightest directional one, in or out of view: how
    // many light slots the shaders keep, so they need not change as lights come and go.
    int lampCount = 0;
};

// Plans a frame of the engine's active and persistent scenes for a target of this
// size in pixels. Without a camera the plan has no passes.
FramePlan planFrame(Engine& engine, int width, int height, const QualityPreset& quality);

// Whether a per-pixel light of the selection can light anything inside the box: a
// directional one always, a spot or point light when its range reaches the box.
bool pixelLightsReach(const LightSelection& lights, const Bounds& bounds);

// The material drawn where a renderer has none, and the one blob shadows share.
const Material& defaultMaterial();
const Material& defaultParticleMaterial();
const Material& blobShadowMaterial();

}  // namespace engine
