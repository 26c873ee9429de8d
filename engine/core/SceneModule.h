#pragma once
// A per-scene system that takes part in the loop (the physics world is one). Created
// on first use through Scene::module<T>() and destroyed with its scene.
namespace engine {

class Scene;

class SceneModule {
public:
    explicit SceneModule(Scene& scene) : scene_(scene) {}
    SceneModule(const SceneModule&) = delete;
    SceneModule& operator=(const SceneModule&) = delete;
    virtual ~SceneModule() = default;

    // Runs once per physics step after the components' physics step and the routines
    // waiting for it (the world step and its contact callbacks go here).
    virtual void physicsStep(float /*dt*/) {}
    // Runs after the after-frame step, before rendering.
    virtual void frameEnd() {}

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
};

}  // namespace engine
