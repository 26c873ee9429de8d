#pragma once
// Lights: a directional sun, spot lights (headlights) and point lights (street lamps,
// brake-light glows). A directional light shines along its object's +z; a spot light
// sits at its object and shines along +z within spotAngle; a point light shines all
// round. Spot and point lights fade smoothly to nothing at their range.
//
// The budget: the brightest directional light is always lit per pixel (it is the
// sun). Of the rest, those forced to per-pixel always get a pixel slot (they count
// towards the quality level's per-pixel number but may go past it, up to the shader's
// kMaxPixelLights); then the most important automatic ones (brighter and nearer the
// viewer first) fill the rest of that number; the next few, and those forced to
// per-vertex, are lit per vertex by importance (cheaper, coarser); any beyond that, and any
// whose range lies outside the view, are left out for that camera.
//
// The culling mask names the layers a light is meant for. Lighting is worked out per view,
// not per object: a camera uses a light when the two masks share a layer, so a light with an
// empty mask lights nothing and costs nothing.
#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderComponent.h"

namespace engine {

enum class LightType { Directional, Spot, Point };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

class Light : public ComponentT<Light, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::Light; }

    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    LightRenderMode renderMode = LightRenderMode::Auto;
    LayerMask cullingMask = LayerMask::all();

    float intensity() const { return intensity_; }
    bool setIntensity(float intensity);  // finite, >= 0
    // How bright it shines: its intensity times its strongest colour channel (what ranks
    // suns and lamps against each other).
    float brightness() const { return intensity_ * std::max({color.r, color.g, color.b}); }
    float range() const { return range_; }
    bool setRange(float metres);  // finite, > 0
    float spotAngle() const { return spotAngle_; }
    bool setSpotAngle(float degrees);  // full cone, 1..179

private:
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
};

// How many lights each path takes at most; the shader's arrays have these sizes.
inline constexpr int kMaxPixelLights = 8;
inline constexpr int kMaxVertexLights = 4;

struct LightSelection {
    const Light* sun = nullptr;
    std::vector<const Light*> pixel;   // besides the sun
    std::vector<const Light*> vertex;
};

// Picks the lights a view uses. `frustum` (optional) drops spot and point lights whose
// range cannot reach the view. Ties keep the given order.
LightSelection selectLights(const std::vector<const Light*>& lights, int pixelLightCount, const glm::vec3& viewer,
                            const Frustum* frustum = nullptr, int vertexLightCount = kMaxVertexLights);

}  // namespace engine
