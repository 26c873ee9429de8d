#include "engine/core/Handle.h"

#include "engine/core/Object.h"

namespace engine {
namespace {
thread_local CloneContext* t_active = nullptr;
}

CloneContext::CloneContext() : previous_(t_active) { t_active = this; }

CloneContext::~CloneContext() { t_active = previous_; }

CloneContext* CloneContext::active() { return t_active; }

void CloneContext::map(const Object& original, Object& copy) { copies_[&original] = &copy; }

void CloneContext::remap() {
    for (HandleBase* h : handles_) {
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

void HandleBase::track() {
    if (t_active) t_active->handles_.insert(this);
}

void HandleBase::untrack() {
    if (t_active) t_active->handles_.erase(this);
}

}  // namespace engine
