#pragma once
// A strip that follows its object: a point is dropped whenever the object has moved
// minVertexDistance since the last one, and each point fades out after `time`
// seconds. Width and colour run from the start values at the object to the end
// values at the tail. The strip turns to face the camera, or lies flat (facing up)
// for marks on the road.
#include <deque>
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class TrailRenderer : public ComponentT<TrailRenderer, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::TrailRenderer; }

    float time = 1.0f;  // seconds a point lasts
    float startWidth = 0.5f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool faceCamera = true;
    MaterialPtr material;

    struct Point {
        glm::vec3 position;
        double time;  // scaled seconds when it was dropped
    };

    void awake() override { points_.clear(); }
    void onDisable() override { points_.clear(); }
    void lateUpdate() override;

    // Drops and expires points for the object's placement at time `now` (lateUpdate
    // does this every frame with the engine's clock).
    void step(double now);
    void clear() { points_.clear(); }
    const std::deque<Point>& points() const { return points_; }

    // The strip from the tail through the dropped points to the object, in world space.
    void buildStrip(const glm::vec3& viewer, double now, RenderGeometry& out) const;
    Bounds bounds() const;

private:
    std::deque<Point> points_;  // oldest first
};

}  // namespace engine
