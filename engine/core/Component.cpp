/*
 * Gives a component its outward calls: accessors go through the owning object, while enabling,
 * routines and timed invokes are forwarded to the engine with the component itself as owner. Two
 * tables are kept here, routine factories and message handlers, both searched by name in
 * registration order. Timed invokes come back from the engine through handleMessage, so a name
 * passed to invoke needs a handler from onMessage.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

// These accessors dereference object_, which is null until the component belongs to an object, so
// a subclass's constructor can't use them.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }
Time& Component::time() const { return engine().time(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With the object inactive or awake() still to come, only the flag changes; wakeComponent
    // reads it later and calls onEnable if it is set then.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        engine().enableComponent(*this);
    else
        engine().disableComponent(*this);
}

int Component::startRoutine(Routine routine, std::string routineName) {
    if (!object_ || !object_->activeInHierarchy()) {
        log::error("Routine '" + routineName + "' couldn't be started because the object '" +
                   (object_ ? object_->name() : std::string()) + "' is inactive");
        return -1;
    }
    return engine().startRoutine(*this, std::move(routine), std::move(routineName));
}

int Component::startRoutine(std::string_view routineName) {
    // The factory makes a fresh routine for each start. The first entry with a matching name wins,
    // so a second registration under that name is not reached.
    for (auto& [n, factory] : routines_)
        if (n == routineName) return startRoutine(factory(), n);
    log::error("No routine named '" + std::string(routineName) + "' on '" + name() + "'");
    return -1;
}

void Component::stopRoutine(std::string_view routineName) { engine().stopRoutines(*this, routineName); }
void Component::stopRoutine(int id) { engine().stopRoutine(*this, id); }
void Component::stopAllRoutines() { engine().stopAllRoutines(*this); }
bool Component::isRunning(std::string_view routineName) const { return engine().isRunning(*this, routineName); }

void Component::onRoutine(std::string routineName, std::function<Routine()> factory) {
    routines_.emplace_back(std::move(routineName), std::move(factory));
}

void Component::onMessage(std::string messageName, MessageHandler handler) {
    messages_.push_back({std::move(messageName), std::move(handler)});
}

bool Component::handleMessage(std::string_view messageName, const MessageArg& arg) {
    // Only the first handler registered for a name runs.
    for (size_t i = 0; i < messages_.size(); ++i)
        if (messages_[i].name == messageName) {
            MessageHandler h = messages_[i].handler;  // the handler may register more
            h(arg);
            return true;
        }
    return false;
}

void Component::invoke(std::string invokeName, float delaySeconds) {
    engine().invoke(*this, std::move(invokeName), delaySeconds, 0.0f);
}
void Component::invokeRepeating(std::string invokeName, float delaySeconds, float repeatSeconds) {
    engine().invoke(*this, std::move(invokeName), delaySeconds, repeatSeconds);
}
void Component::cancelInvoke(std::string_view invokeName) { engine().cancelInvoke(*this, invokeName, false); }
void Component::cancelInvoke() { engine().cancelInvoke(*this, {}, true); }
bool Component::isInvoking(std::string_view invokeName) const { return engine().isInvoking(*this, invokeName); }

}  // namespace engine
