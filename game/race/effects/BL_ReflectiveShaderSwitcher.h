#pragma once
// Makes a scene's reflective materials (car paint, wet road, glass) reflect the scene's sky
// at one strength: at start every listed material gets a reflection share of
// reflectionIntensity (clamped to 0..1). The renderer reflects the sky gradient of the
// scene's look (RenderSettings), so the scene itself is the reflection source.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class BL_ReflectiveShaderSwitcher : public engine::ComponentT<BL_ReflectiveShaderSwitcher> {
public:
    std::vector<engine::MaterialPtr> reflectiveMaterials;  // authored
    float reflectionIntensity = 1.0f;                      // 0 none .. 1 a mirror of the sky

    void start() override;
};

}  // namespace game
