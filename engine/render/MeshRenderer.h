#pragma once
// Draws a mesh at its object's placement with one material per sub-mesh (the last
// material covers any sub-meshes beyond the list).
//
// sharedMaterial() is the material as assigned, possibly shared with many renderers;
// changing it changes them all. material() gives this renderer its own copy on first
// use (later calls return that copy), so painting one car leaves the others alone.
// A copied renderer (an instantiated object) starts out sharing the original's
// materials and makes its own copies again when asked.
//
// Levels of detail: coarser meshes drawn instead of `mesh` once the object covers
// less than a share of the camera's picture height (a distant car needs a few dozen
// triangles, not two thousand). A level without a mesh hides the object from there on.
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

struct MeshLod {
    MeshPtr mesh;               // null: not drawn at all
    float belowScreenHeight;    // used while the object covers less than this share (0..1) of the picture's height
};

class MeshRenderer : public ComponentT<MeshRenderer, RenderComponent> {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    MeshRenderer(const MeshRenderer& other);

    Kind renderKind() const override { return Kind::MeshRenderer; }

    MeshPtr mesh;
    std::vector<MeshLod> lods;  // coarsest last (smallest belowScreenHeight)

    // Baked lighting, kept for content that carries it: which lightmap the renderer
    // samples (-1: none) and the scale (xy) and offset (zw) of its part of that map.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    // The mesh to draw for an object covering this share of the picture's height.
    const Mesh* meshForScreenHeight(float share) const;

    const MaterialPtr& sharedMaterial() const;
    void setSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<MaterialPtr> materials);
    // This renderer's own copy of its first material (made on first call); null without one.
    Material* material();
    // Own copies of every material.
    const std::vector<MaterialPtr>& materials();

    // The material drawn for a sub-mesh (the last one for sub-meshes beyond the list).
    const Material* materialFor(size_t subMesh) const;

    // The world-space box around the mesh as placed now; a zero box at the object's
    // position without a mesh.
    Bounds bounds() const;

private:
    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // whether materials_[i] is this renderer's own copy
};

}  // namespace engine
