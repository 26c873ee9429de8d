#include "engine/render/RenderComponent.h"

#include "engine/core/Engine.h"

namespace engine {

// A frame is drawn after the frame's updates, so what the updates of the next frame see is
// the frame before theirs.
bool RenderComponent::seenLately() const { return seenFrame_ + 1 >= engine().time().frameCount(); }

void RenderComponent::markSeen() const {
    seenFrame_ = engine().time().frameCount();
    seen_ = true;
}

}  // namespace engine
