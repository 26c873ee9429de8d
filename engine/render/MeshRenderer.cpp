/*
 * Keeps two parallel arrays: the material slots, and a flag per slot telling whether this renderer
 * made its own copy. The setters fill slots and clear their flags, while material() and
 * materials() clone unflagged slots on demand. materialFor() reads whatever a slot holds, so it
 * returns the clone from then on. Both arrays must stay the same length.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh(std::move(m)) {
    setSharedMaterial(std::move(material));
}

// Members are listed by hand, so a new one left out here would silently take its default in
// copies.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT(other),
      mesh(other.mesh),
      lods(other.lods),
      lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

const Mesh* MeshRenderer::meshForScreenHeight(float share) const {
    const Mesh* chosen = mesh.get();
    // The last match wins, which is why the coarsest goes last: with limits 0.5 and 0.1, a share
    // of 0.05 passes both and takes the second mesh.
    for (const MeshLod& l : lods)
        if (share < l.belowScreenHeight) chosen = l.mesh.get();
    return chosen;
}

const MaterialPtr& MeshRenderer::sharedMaterial() const {
    static const MaterialPtr none;
    return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(m);
        owned_.front() = false;
    }
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialPtr> list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

Material* MeshRenderer::material() {
    if (materials_.empty() || !materials_.front()) return nullptr;
    if (!owned_.front()) {
        materials_.front() = std::make_shared<Material>(*materials_.front());
        owned_.front() = true;
    }
    return materials_.front().get();
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] && !owned_[i]) {
            materials_[i] = std::make_shared<Material>(*materials_[i]);
            owned_[i] = true;
        }
    return materials_;
}

const Material* MeshRenderer::materialFor(size_t subMesh) const {
    if (materials_.empty()) return nullptr;
    // The empty list is handled first because size() - 1 would wrap around. With three materials,
    // sub-mesh 5 uses slot 2.
    return materials_[std::min(subMesh, materials_.size() - 1)].get();
}

Bounds MeshRenderer::bounds() const {
    const glm::mat4& m = transform().localToWorldMatrix();
    if (!mesh) {
        const glm::vec3 p(m[3]);
        return {p, p};
    }
    return transformBounds(mesh->bounds(), m);
}

}  // namespace engine
