/*
 * Keeps an object's active state, component list and scene membership in step with the transform
 * tree. Both setActive and a parent change end in refreshActive, which works out the effective
 * flag from the parent's, has the engine wake or disable the components, and carries the result
 * down to the children. Messages are gated by the same flag, so an inactive object passes none on.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first (they may still look at their object), in reverse order.
    while (!components_.empty()) {
        // A component's destructor may look up a sibling and so cache it again; emptying the cache
        // before each removal keeps it from outliving that sibling.
        forgetLookups();
        components_.pop_back();
    }
}

Engine& SceneObject::engine() const { return scene_->engine(); }

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("Layer " + std::to_string(layer) + " for '" + name_ + "' is outside 0..31");
        return;
    }
    layer_ = layer;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    forgetLookups();
    // Comes after the component is listed and knows its object. On an inactive object the wake is
    // left to refreshActive.
    if (activeInHierarchy_) engine().wakeComponent(ref);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneObject* p = parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !scene_->holdingLifecycle() && !dead_;
    if (now != activeInHierarchy_) {
        // Stored before the calls below, so code they run already reads the new state.
        activeInHierarchy_ = now;
        Engine& e = engine();
        if (now) {
            // Index loop: a component's awake may add more components to this object.
            for (size_t i = 0; i < components_.size(); ++i) e.wakeComponent(*components_[i]);
        } else {
            for (size_t i = 0; i < components_.size(); ++i) e.disableComponent(*components_[i]);
            e.deactivateRoutinesOf(*this);
        }
    }
    // Children are visited even when this object did not change, so a hierarchy woken
    // after its recipe ran reaches every level.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->object().refreshActive(activeInHierarchy_);
}

void SceneObject::onParentChanged() {
    SceneObject* p = parent();
    if (p && p->scene_ != scene_) {
        // Reparenting under an object of another scene moves the hierarchy there.
        auto moved = scene_->release(*this);
        p->scene_->adopt(std::move(moved));
    }
    if (p)
        scene_->removeRoot(*this);
    else
        scene_->addRoot(*this);
    refreshActive(p ? p->activeInHierarchy_ : true);
}

int SceneObject::rootIndex() const {
    const auto& r = scene_->roots_;
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void SceneObject::setRootIndex(int index) {
    auto& r = scene_->roots_;
    auto it = std::find(r.begin(), r.end(), this);
    if (it == r.end()) return;
    r.erase(it);
    // Clamped after the erase, when the size counts only the other roots: of 3 roots, index 9
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, this);
}

bool SceneObject::sendMessage(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return false;
    bool handled = false;
    // The |= does not short-circuit, so one component handling the message does not keep it from
    // the rest.
    for (size_t i = 0; i < components_.size(); ++i) handled |= components_[i]->handleMessage(name, arg);
    return handled;
}

bool SceneObject::broadcastMessage(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_) return false;
    bool handled = sendMessage(name, arg);
    // A copy, because a handler may add or reparent children, which would upset a loop over the
    // live list.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* c : kids) handled |= c->object().broadcastMessage(name, arg);
    return handled;
}

}  // namespace engine
