#pragma once
// The common base of everything the renderer looks for in a scene, so one pass over
// the scene's components finds cameras, lights and drawables alike.
#include "engine/core/Component.h"

namespace engine {

class RenderComponent : public Component {
public:
    enum class Kind { Camera, Light, MeshRenderer, ParticleSystem, TrailRenderer, Projector, BlobShadow, LensFlare };
    virtual Kind renderKind() const = 0;
};

}  // namespace engine
