#include "game/vehicle/VX_Skidmarks.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

void VX_Skidmarks::awake() {
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
}

// Mark positions are world positions: the store itself sits at the origin.
void VX_Skidmarks::start() {
    if (transform().position() != glm::vec3(0.0f)) transform().setPosition(glm::vec3(0.0f));
}

const VX_Skidmarks::markSection& VX_Skidmarks::section(int index) const {
    return skidmarks[static_cast<size_t>(index % maxMarks)];
}

bool VX_Skidmarks::joinsLiveSection(int index) const {
    const int last = section(index).lastIndex;
    return last != -1 && last > numMarks - maxMarks;
}

int VX_Skidmarks::AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, int lastIndex) {
    if (intensity < 0.0f || skidmarks.empty()) return -1;
    intensity = std::min(intensity, 1.0f);

    markSection& current = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
    current.pos = pos + normal * groundOffset;
    current.normal = normal;
    current.intensity = intensity;
    current.lastIndex = lastIndex;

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
