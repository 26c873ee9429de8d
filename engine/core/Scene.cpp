/*
 * Keeps scene objects in one flat owning list, while roots_ holds plain pointers to top-level ones
 * and the tree itself lives in the transforms' parent and child links. Objects are built from a
 * recipe or copied from an existing hierarchy, and hold_ is raised meanwhile so that waking comes
 * after placement and parenting. Whole subtrees can leave through release, which hands over
 * ownership, and enter through adopt.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name, bool live)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)), live_(live) {}

Scene::~Scene() {
    roots_.clear();
    // Modules (the physics world) may still be referenced by components' destructors:
    // objects go first.
    while (!objects_.empty()) {
        // Objects die from the back of the list, not in tree order, so both links are cut first
        // and the dying transform keeps no pointer to a relative already destroyed.
        objects_.back()->transform_.children_.clear();
        objects_.back()->transform_.parent_ = nullptr;
        objects_.pop_back();
    }
    modules_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_.setParent(&parent->transform_, false);
    } else {
        addRoot(o);
        o.refreshActive(true);
    }
    return o;
}

void Scene::wake(SceneObject& root) {
    SceneObject* p = root.parent();
    root.refreshActive(p ? p->activeInHierarchy() : true);
}

SceneObject& Scene::instantiate(const Template& recipe, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
    ++hold_;
    SceneObject& root = createObject(recipe.name);
    if (recipe.build) recipe.build(root);
    root.transform_.setPositionAndRotation(position, rotation);
    if (parent) root.transform_.setParent(&parent->transform_, true);
    --hold_;
    if (!holdingLifecycle()) wake(root);
    return root;
}

SceneObject& Scene::copyHierarchy(const SceneObject& original, SceneObject* parent, CloneContext& ctx) {
    SceneObject& copy = createObject(original.name(), parent);
    ctx.map(original, copy);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    // The local fields were written directly, so the transform is told once, after all three are
    // set.
    copy.transform_.placementChanged();
    for (const auto& c : original.components_) {
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> cc = c->clone();
        ctx.map(*c, *cc);
        copy.attach(std::move(cc));
    }
    for (Transform* child : original.transform_.children()) copyHierarchy(child->object(), &copy, ctx);
    return copy;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    ++hold_;
    SceneObject* root;
    {
        CloneContext ctx;
        root = &copyHierarchy(original, nullptr, ctx);
        // Runs after the whole tree is copied, when ctx also holds the pairs for objects visited
        // after a given component.
        ctx.remap();
    }
    root->setName(original.name() + "(Clone)");
    // The parentless copy still has the original's local placement. For an original at local
    // (1,0,0) under an unrotated, unscaled parent at (10,0,0), this moves the copy from (1,0,0) to
    // (11,0,0).
    root->transform_.setPositionAndRotation(original.transform_.position(), original.transform_.rotation());
    root->transform_.setLocalScale(original.transform_.localScale());
    if (parent) root->transform_.setParent(&parent->transform_, true);
    --hold_;
    if (!holdingLifecycle()) wake(*root);
    return *root;
}

SceneObject& Scene::instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
    ++hold_;
    // The inner call takes hold_ from 1 to 2 and back to 1, so the copy is not woken there at the
    // original's position.
    SceneObject& copy = instantiate(original, nullptr);
    copy.transform_.setPositionAndRotation(position, rotation);
    if (parent) copy.transform_.setParent(&parent->transform_, true);
    --hold_;
    if (!holdingLifecycle()) wake(copy);
    return copy;
}

SceneObject* Scene::find(std::string_view name) const {
    // The first match in list order wins when names repeat.
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyPending() && o->name() == name) return o.get();
    return nullptr;
}

void Scene::addRoot(SceneObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::removeRoot(SceneObject& object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end()); }

std::vector<std::unique_ptr<SceneObject>> Scene::release(SceneObject& object) {
    std::vector<SceneObject*> all;
    // Pointers are gathered parent first, before objects_ changes, so the returned list starts
    // with the released object.
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        all.push_back(&o);
        for (Transform* c : o.transform_.children()) collect(c->object());
    };
    collect(object);
    removeRoot(object);
    ++releases_;
    std::vector<std::unique_ptr<SceneObject>> out;
    for (SceneObject* o : all) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it != objects_.end()) {
            out.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
    return out;
}

// Leaves roots_ alone: a top-level object also needs addRoot.
void Scene::adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
    for (auto& o : objects) {
        o->scene_ = this;
        objects_.push_back(std::move(o));
    }
}

void Scene::compact() {
    // Destroys the dead objects and keeps the others in order. roots_ is not touched, so a dead
    // root must have left it beforehand.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->dead_; }),
                   objects_.end());
}

}  // namespace engine
