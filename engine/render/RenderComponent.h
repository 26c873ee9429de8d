#pragma once
// The common base of everything the renderer looks for in a scene, so one pass over
// the scene's components finds cameras, lights and drawables alike.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class RenderComponent : public Component {
public:
    enum class Kind { Camera, Light, MeshRenderer, ParticleSystem, TrailRenderer, Projector, BlobShadow, LensFlare };
    virtual Kind renderKind() const = 0;

    // Whether the last frame drawn took this in: some camera that draws its layer had it in
    // view. Work that only changes how a thing looks (turning a wheel model) can wait while
    // nothing sees it; false until a frame has been drawn, and in runs that draw nothing.
    bool isVisible() const { return seen_ && seenLately(); }
    // Set by the renderer as it plans a frame.
    void markSeen() const;

private:
    bool seenLately() const;
    mutable std::uint64_t seenFrame_ = 0;
    mutable bool seen_ = false;
};

}  // namespace engine
