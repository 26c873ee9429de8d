/*
 * Keeps the bookkeeping for copying a hierarchy: handles built while a CloneContext is active on
 * the thread join its set, and remap moves those aimed at a mapped original onto the copy's life
 * token.
 */
#include "engine/core/Handle.h"

#include "engine/core/Object.h"

namespace engine {
using detail::activeCloneContext;

CloneContext::CloneContext() : previous_(activeCloneContext) { activeCloneContext = this; }

CloneContext::~CloneContext() { activeCloneContext = previous_; }

CloneContext* CloneContext::active() { return activeCloneContext; }

void CloneContext::map(const Object& original, Object& copy) { copies_[&original] = &copy; }

void CloneContext::remap() {
    for (HandleBase* h : handles_) {
        // Empty handles and those aimed at unmapped objects find no entry here, so they keep their
        // token.
        auto it = copies_.find(h->object());
        if (it != copies_.end()) h->token_ = it->second->lifeToken();
    }
    handles_.clear();
}

HandleBase::HandleBase(const Object* object) {
    if (object) token_ = object->lifeToken();
    track();
}

void HandleBase::retarget(const Object* object) {
    if (object)
        token_ = object->lifeToken();
    else
        token_.reset();
}

void HandleBase::registerWithClone() { activeCloneContext->handles_.insert(this); }

void HandleBase::unregisterFromClone() { activeCloneContext->handles_.erase(this); }

}  // namespace engine
