#pragma once
// A scene's look as a whole: the sky gradient, ambient light and fog. Each scene has
// its own (scene.module<RenderSettings>()); a scene without one gets the defaults.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/SceneModule.h"

namespace engine {

enum class FogMode {
    Linear,              // none before fogStart, all fog from fogEnd
    Exponential,         // exp(-density x distance)
    ExponentialSquared,  // exp(-(density x distance)^2)
};

struct RenderLook {
    // Sky: from skyBottom straight down through skyHorizon to skyTop straight up;
    // skyExponent > 1 keeps the horizon colour lower.
    Color skyTop{0.23f, 0.44f, 0.78f, 1.0f};
    Color skyHorizon{0.70f, 0.80f, 0.90f, 1.0f};
    Color skyBottom{0.35f, 0.36f, 0.38f, 1.0f};
    float skyExponent = 1.0f;
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.70f, 0.80f, 0.90f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    // How much of the surface colour is left at this distance from the camera: 1 is
    // clear, 0 is all fog colour.
    float fogFactor(float distance) const;
    // The sky's colour looking along a direction (need not be unit length).
    Color skyColor(const glm::vec3& direction) const;
};

class RenderSettings : public SceneModule, public RenderLook {
public:
    using SceneModule::SceneModule;
};

}  // namespace engine
