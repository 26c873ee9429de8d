#pragma once
// A scene: the objects built from one scene recipe, plus its per-scene modules.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeSlot.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name, bool live);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // A live scene runs lifecycle calls; a scene still being loaded holds them back.
    bool live() const { return live_; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& recipe, const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0), SceneObject* parent = nullptr);
    // Copies a live object and its hierarchy; handles inside it are pointed at the copies.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // First object with this name that is active in the hierarchy.
    SceneObject* find(std::string_view name) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroyPending() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroyPending() && (includeInactive || o->activeInHierarchy())) o->getComponents(out);
    }

    template <class T>
    T& module() {
        if (T* found = findModule<T>()) return *found;
        const std::size_t slot = detail::typeSlot<T>();
        if (slot >= moduleIndex_.size()) moduleIndex_.resize(slot + 1, kNoModule);
        modules_.push_back(std::make_unique<T>(*this));
        moduleIndex_[slot] = modules_.size() - 1;
        return static_cast<T&>(*modules_.back());
    }
    template <class T>
    T* findModule() const {
        const std::size_t slot = detail::typeSlot<T>();
        if (slot >= moduleIndex_.size() || moduleIndex_[slot] == kNoModule) return nullptr;
        return static_cast<T*>(modules_[moduleIndex_[slot]].get());
    }
    const std::vector<std::unique_ptr<SceneModule>>& modules() const { return modules_; }

    // Counters for modules that mirror the scene (physics): how many times a placement was
    // set on one of its objects, and how many times objects were moved out to another scene.
    // Unchanged counters mean there is nothing new to look for.
    std::uint64_t placementChanges() const { return placementChanges_; }
    std::uint64_t releases() const { return releases_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;

    // Lifecycle calls are held back while > 0 (a template's recipe is running).
    bool holdingLifecycle() const { return !live_ || hold_ > 0; }
    void wake(SceneObject& root);
    SceneObject& copyHierarchy(const SceneObject& original, SceneObject* parent, class CloneContext& ctx);
    // Moves an object and its descendants out of this scene (release) and into another (adopt).
    std::vector<std::unique_ptr<SceneObject>> release(SceneObject& object);
    void adopt(std::vector<std::unique_ptr<SceneObject>> objects);
    void removeRoot(SceneObject& object);
    void addRoot(SceneObject& object);
    // Frees the objects destroyed this frame.
    void compact();

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    bool live_;
    int hold_ = 0;
    // Declared before the objects: transforms may still be set while the objects are torn down.
    std::uint64_t placementChanges_ = 0;
    std::uint64_t releases_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<SceneObject*> roots_;
    std::vector<std::unique_ptr<SceneModule>> modules_;
    static constexpr size_t kNoModule = ~size_t{0};
    std::vector<size_t> moduleIndex_;  // by type slot: index into modules_, or kNoModule
};

}  // namespace engine
