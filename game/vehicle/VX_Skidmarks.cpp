#include "game/vehicle/VX_Skidmarks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/effects/SkidmarkMesh.h"

namespace game {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Black marks whose vertex alpha is the mark's intensity.
engine::MaterialPtr markMaterial() {
    auto m = std::make_shared<engine::Material>("Skidmarks");
    m->color = {1.0f, 1.0f, 1.0f, 0.8f};
    m->blend = engine::BlendMode::Transparent;
    m->smoothness = 0.0f;
    return m;
}

}  // namespace

void VX_Skidmarks::awake() {
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &object().addComponent<engine::MeshRenderer>(nullptr, markMaterial());
    if (!renderer->mesh) renderer->mesh = std::make_shared<engine::Mesh>("Skidmarks");
    renderer->mesh->setDynamic(true);
    markRenderer = renderer;
}

// Mark positions are world positions: the store itself sits at the origin, unturned.
void VX_Skidmarks::start() {
    if (transform().position() != glm::vec3(0.0f)) transform().setPosition(glm::vec3(0.0f));
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void VX_Skidmarks::lateUpdate() {
    if (!updated) return;
    updated = false;
    if (markRenderer && markRenderer->mesh) BuildSkidmarkMesh(*this, *markRenderer->mesh);
}

const VX_Skidmarks::markSection& VX_Skidmarks::section(int index) const {
    return skidmarks[static_cast<size_t>(index % maxMarks)];
}

bool VX_Skidmarks::isLive(int index) const {
    return index >= 0 && index < numMarks && index >= numMarks - maxMarks;
}

// The predecessor is drawn from as long as it is still in the ring: the oldest live section
// (index numMarks - maxMarks) still counts.
bool VX_Skidmarks::joinsLiveSection(int index) const {
    const int last = section(index).lastIndex;
    return last != -1 && isLive(last);
}

int VX_Skidmarks::AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, int lastIndex) {
    if (!(intensity >= 0.0f) || !std::isfinite(intensity) || !finite(pos) || !finite(normal) || skidmarks.empty())
        return -1;
    intensity = std::min(intensity, 1.0f);
    // Only a section that stays in the ring once this one is written can be continued (this
    // one takes the oldest slot); anything else begins a new trail.
    if (!isLive(lastIndex) || lastIndex == numMarks - maxMarks) lastIndex = -1;

    markSection& current = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
    current.pos = pos + normal * groundOffset;
    current.normal = normal;
    current.intensity = intensity;
    current.lastIndex = lastIndex;
    // A trail's first section gets its edges when its follower arrives; until then nothing
    // from the slot's earlier use is left in it.
    current.posl = current.posr = current.pos;
    current.tangent = glm::vec4(0.0f);

    if (lastIndex != -1) {
        markSection& last = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
        const glm::vec3 across = glm::cross(current.pos - last.pos, normal);
        const float length = glm::length(across);
        const glm::vec3 side = length > 1e-6f ? across / length : glm::vec3(0.0f);
        current.posl = current.pos + side * markWidth * 0.5f;
        current.posr = current.pos - side * markWidth * 0.5f;
        current.tangent = glm::vec4(side, 1.0f);
        // The first section of a trail takes its follower's direction; its edges start at the
        // follower's centre, so the trail's first quad has no length.
        if (last.lastIndex == -1) {
            last.tangent = current.tangent;
            last.posl = current.pos + side * markWidth * 0.5f;
            last.posr = current.pos - side * markWidth * 0.5f;
        }
    }

    const int index = numMarks;
    ++numMarks;
    updated = true;
    return index;
}

}  // namespace game
