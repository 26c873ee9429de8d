#pragma once
// The one skid-mark store shared by every wheel of every car in a scene: a fixed ring of
// trail sections in world space. Each wheel adds one section per physics step while it
// slides and passes back the index it got, so consecutive sections join into a trail; the
// oldest sections are overwritten once the ring is full.
//
// The ring is drawn as one dynamic mesh held by the MeshRenderer on the same object (added,
// with a see-through mark material, when the object has none). The mesh is rebuilt after the
// frame's updates, and only in frames in which a section was added (`updated`).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class VX_Skidmarks : public engine::ComponentT<VX_Skidmarks> {
public:
    // One point of a trail.
    struct markSection {
        glm::vec3 pos{0.0f};      // world position (m), lifted off the ground by groundOffset
        glm::vec3 normal{0.0f};   // ground normal (unit)
        glm::vec4 tangent{0.0f};  // the trail's sideways direction, w = 1
        glm::vec3 posl{0.0f};     // left edge (m, world)
        glm::vec3 posr{0.0f};     // right edge (m, world)
        float intensity = 0.0f;   // 0..1, the mark's opacity
        int lastIndex = -1;       // the section this one continues, or -1 at the start of a trail
    };

    int maxMarks = 1024;         // capacity of the ring (sections)
    float markWidth = 0.275f;    // m
    float groundOffset = 0.02f;  // m above the ground along the contact normal
    int numMarks = 0;            // sections ever added; only grows
    std::vector<markSection> skidmarks;
    bool updated = false;  // a section was added since the mesh was last rebuilt
    engine::Handle<engine::MeshRenderer> markRenderer;  // draws the ring's mesh

    // Adds a section at pos continuing the section lastIndex (-1: a new trail) and returns its
    // index, to be passed as lastIndex next time. Intensity above 1 counts as 1; a negative
    // intensity, or a non-finite position, normal or intensity, adds nothing and returns -1.
    // A lastIndex that names no section still in the ring starts a new trail.
    int AddSkidMark(const glm::vec3& pos, const glm::vec3& normal, float intensity, int lastIndex);

    // The section a returned index names (indices wrap around the ring).
    const markSection& section(int index) const;
    // Whether this index names a section still in the ring (added and not overwritten).
    bool isLive(int index) const;
    // Whether section index still continues a section that has not been overwritten.
    bool joinsLiveSection(int index) const;

    void awake() override;
    void start() override;
    void lateUpdate() override;
};

}  // namespace game
