/*
 * Holds a camera's lens settings and turns them, with the object's transform, into the matrices
 * for drawing and for placing world points on the viewport. The setters check everything before
 * storing, so a refused value leaves the previous one working and projectionMatrix can rely on
 * valid ranges. Matrices are computed afresh on each call, so nothing needs refreshing after a
 * change.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
bool finite(float v) { return std::isfinite(v); }
std::string num(float v) { return std::to_string(v); }
}  // namespace

bool Camera::setFieldOfView(float degrees) {
    // NaN fails every comparison and would slip past the range tests, so finiteness is tested
    // separately.
    if (!finite(degrees) || degrees < 1.0f || degrees > 179.0f) {
        log::error("camera " + name() + ": field of view " + num(degrees) + " is not within 1..179 degrees; kept " +
                   num(fieldOfView_));
        return false;
    }
    fieldOfView_ = degrees;
    return true;
}

bool Camera::setClipPlanes(float nearClip, float farClip) {
    if (!finite(nearClip) || !finite(farClip) || nearClip <= 0.0f || farClip <= nearClip) {
        log::error("camera " + name() + ": clip planes " + num(nearClip) + ".." + num(farClip) +
                   " need 0 < near < far; kept " + num(near_) + ".." + num(far_));
        return false;
    }
    near_ = nearClip;
    far_ = farClip;
    return true;
}

bool Camera::setOrthographicSize(float halfHeight) {
    if (!finite(halfHeight) || halfHeight <= 0.0f) {
        log::error("camera " + name() + ": orthographic size " + num(halfHeight) + " must be positive");
        return false;
    }
    orthoSize_ = halfHeight;
    return true;
}

bool Camera::setRect(const ViewportRect& r) {
    if (!finite(r.x) || !finite(r.y) || !finite(r.width) || !finite(r.height)) {
        log::error("camera " + name() + ": viewport rectangle is not finite; kept");
        return false;
    }
    // Edges are clamped rather than sizes, which keeps the visible part: x -0.25 with width 0.5 is
    // stored as x 0 with width 0.25.
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    if (x1 <= x0 || y1 <= y0) {
        log::error("camera " + name() + ": viewport rectangle covers nothing of the target; kept");
        return false;
    }
    rect_ = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Only position and rotation go in, so scaling the object doesn't distort the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(aspect > 0.0f) || !finite(aspect)) aspect = 1.0f;
    glm::mat4 p;
    if (orthographic) {
        const float h = orthoSize_, w = orthoSize_ * aspect;
        p = glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    } else {
        p = glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
    }
    // Applied after the projection, this flips the picture left to right: viewport x 0.25 becomes
    // 0.75. It also reverses the winding of triangles on screen.
    if (mirrored) p = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * p;
    return p;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 viewPos = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect) * viewPos;
    // In perspective, w is the depth in front of the camera, so a point in the camera's own plane
    // can't be divided and gets the viewport centre.
    if (std::abs(clip.w) < 1e-9f) return {0.5f, 0.5f, viewPos.z};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // z is the view depth, not a 0..1 value; a negative one tells callers the point is behind the
    // camera.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, viewPos.z};
}

Camera* Camera::main(Engine& e) {
    std::vector<Camera*> cams;
    if (e.hasActiveScene()) e.scene().findObjectsOfType(cams);
    e.persistentScene().findObjectsOfType(cams);
    Camera* first = nullptr;
    for (Camera* c : cams) {
        if (!c->enabled()) continue;
        // A tagged camera wins over untagged ones found earlier; without one the first enabled
        // camera is used, or null if there is none.
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
