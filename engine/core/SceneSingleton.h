#pragma once
// Scene singletons: the one component of a type in the current scene, found by type on
// first use and cached. The cache is a safe handle, so it is forgotten by itself when
// the scene unloads and the next use searches the new scene.
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

template <class T>
class SceneSingleton {
public:
    T* get() {
        if (T* t = cache_.get()) return t;
        Engine* e = Engine::current();
        if (!e || !e->hasActiveScene()) return nullptr;
        T* found = e->scene().template findObjectOfType<T>();
        if (!found) found = e->persistentScene().template findObjectOfType<T>();
        cache_ = Handle<T>(found);
        return found;
    }
    void forget() { cache_.reset(); }

private:
    Handle<T> cache_;
};

}  // namespace engine
