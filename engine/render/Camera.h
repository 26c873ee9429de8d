#pragma once
// A camera: draws the layers in its culling mask from its object's placement, looking
// along the object's +z with +y up, into a rectangle of the target. Cameras are drawn
// in order of depth (lowest first), so a rear-view mirror with a higher depth and a
// small rectangle lands on top of the main view.
//
// A mirrored camera flips its picture left to right (and turns its face culling
// around so surfaces still face the right way): a mirror, not a camera looking back.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Layers.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Engine;

enum class CameraClear {
    Sky,         // the scene's sky gradient
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps what earlier cameras drew (overlays, mirrors)
    Nothing,
};

// A share of the target, 0..1 each, measured from its bottom-left corner.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

class Camera : public ComponentT<Camera, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::Camera; }

    LayerMask cullingMask = LayerMask::all();
    CameraClear clear = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool mirrored = false;
    bool orthographic = false;

    // Numeric settings refuse values that break the projection (with one log line each)
    // and return whether they took the value.
    float fieldOfView() const { return fieldOfView_; }
    bool setFieldOfView(float degrees);  // vertical, 1..179
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    bool setClipPlanes(float nearClip, float farClip);  // 0 < near < far, finite
    float orthographicSize() const { return orthoSize_; }
    bool setOrthographicSize(float halfHeight);  // > 0
    const ViewportRect& rect() const { return rect_; }
    // Clamped to the target; an empty rectangle is refused.
    bool setRect(const ViewportRect& rect);
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }

    // World to camera space: the camera at the origin looking along +z (scale ignored).
    glm::mat4 viewMatrix() const;
    // Camera space to clip space for a target of this width / height, mirroring applied.
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(float aspect) const { return projectionMatrix(aspect) * viewMatrix(); }
    Frustum frustum(float aspect) const { return Frustum::fromMatrix(viewProjection(aspect)); }

    // Where a world point lands in this camera's rectangle: x, y 0..1 from its
    // bottom-left, z the distance in front of the camera (negative: behind it).
    glm::vec3 worldToViewportPoint(const glm::vec3& world, float aspect) const;

    // The camera the game treats as the player's view: the first active, enabled camera
    // tagged "MainCamera" in the active scene or the persistent one, else the first
    // active, enabled camera; null when there is none.
    static Camera* main(Engine& engine);

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float orthoSize_ = 5.0f;
    ViewportRect rect_;
    float depth_ = 0.0f;
};

}  // namespace engine
