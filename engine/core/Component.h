#pragma once
// A component: behaviour attached to a scene object. The engine calls its lifecycle
// hooks (created, enabled, started before its first frame, every frame, after every
// frame, every physics step, disabled, destroyed) and its contact, trigger and pointer
// hooks. Within a phase components run in creation order.
//
// Copying a live object copies its components with their copy constructors; derive
// through ComponentT<Self> to get that for free. Handles inside the copied hierarchy are
// pointed at the copies. Message and routine handlers are not copied: register them
// in awake(), which every copy runs for itself.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Engine;
class Time;
struct Collision;
class Collider;
struct PointerEvent;

class Component : public Object {
public:
    Component() = default;
    // A copy keeps the authored state (the enabled flag and the subclass's fields) and
    // none of the runtime bookkeeping.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics hooks, called after the world step on the components of both objects.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Pointer hooks for interface elements.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}

    virtual std::unique_ptr<Component> clone() const = 0;

    // Routines. Starting runs the routine at once up to its first wait; starting on an
    // inactive object is refused with an error line. Returns an id for stopRoutine.
    int startRoutine(Routine routine, std::string name = {});
    // Starts the routine registered under this name.
    int startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopRoutine(int id);
    void stopAllRoutines();
    bool isRunning(std::string_view routineName) const;
    void onRoutine(std::string name, std::function<Routine()> factory);

    // Messages by name: handlers registered here are called by SceneObject::sendMessage,
    // broadcastMessage and by invoke.
    void onMessage(std::string name, MessageHandler handler);
    bool handleMessage(std::string_view name, const MessageArg& arg);
    void invoke(std::string name, float delaySeconds);
    void invokeRepeating(std::string name, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // The per-step hooks a component type has (kUpdate | kLateUpdate | kFixedUpdate): the
    // frame loop calls only those, so a scene of many quiet components costs little.
    // ComponentT works it out from the type; a direct subclass of Component has them all.
    enum StepHook : unsigned { kUpdate = 1u, kLateUpdate = 2u, kFixedUpdate = 4u };
    static constexpr int kStepHookCount = 3;
    virtual unsigned stepHooks() const { return kUpdate | kLateUpdate | kFixedUpdate; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable has run and onDisable has not
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    size_t liveIndex_ = 0;  // slot in the engine's list of awake components
    size_t stepIndex_[kStepHookCount] = {0, 0, 0};  // slots in its per-hook lists
    std::vector<NamedHandler> messages_;
    std::vector<std::pair<std::string, std::function<Routine()>>> routines_;
};

template <class Self, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    // A hook counts when the type (or a base between it and Component) declares it: the
    // address of an inherited member has the declaring class's type.
    unsigned stepHooks() const override {
        using Plain = void (Component::*)();
        unsigned hooks = 0;
        if (!std::is_same_v<decltype(&Self::update), Plain>) hooks |= Component::kUpdate;
        if (!std::is_same_v<decltype(&Self::lateUpdate), Plain>) hooks |= Component::kLateUpdate;
        if (!std::is_same_v<decltype(&Self::fixedUpdate), Plain>) hooks |= Component::kFixedUpdate;
        return hooks;
    }
};

}  // namespace engine
