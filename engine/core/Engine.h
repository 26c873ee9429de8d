#pragma once
// The engine: the frame loop, the clocks, the scenes (by build index, loaded
// synchronously or in steps), objects that survive scene loads, timed routines,
// delayed invokes and deferred destruction, and a small set of services (settings
// store, audio, input) looked up by type.
//
// One frame, in order:
//   1. input (the frame-begin hook)
//   2. physics steps while the accumulated scaled time allows: every component's
//      physics step, routines waiting for a physics step, each scene module's step
//      (the world step and its contact callbacks)
//   3. every component's frame step
//   4. routines waiting for a frame or for time, and due invokes
//   5. every component's after-frame step, then the scene modules' frame end
//   6. rendering (the render hook)
//   7. end of frame: deferred and due delayed destructions, a pending scene load
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeSlot.h"

namespace engine {

// A scene recipe: its name and build steps. Loading runs all steps at once; loading
// in the background runs one step per frame and reports the share done as progress.
struct SceneRecipe {
    std::string name;
    std::vector<std::function<void(Scene&)>> steps;
};

class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class Engine;
    float progress_ = 0.0f;
    bool done_ = false;
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine that static accessors of the game (scene singletons) look in: the most
    // recently created one that is still alive.
    static Engine* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // Services: one instance per type, owned by the engine.
    template <class T>
    T* findService() const {
        return static_cast<T*>(services_.find(detail::typeSlot<T>()));
    }
    template <class T>
    T& setService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_.set(detail::typeSlot<T>(), std::shared_ptr<void>(std::move(service)));
        return ref;
    }
    // The service of that type, made with its default constructor on first use.
    template <class T>
    T& service() {
        if (T* s = findService<T>()) return *s;
        return setService(std::make_unique<T>());
    }

    // Scenes.
    void registerScene(int buildIndex, SceneRecipe recipe);
    bool hasScene(int buildIndex) const { return recipes_.count(buildIndex) != 0; }
    int sceneCount() const { return static_cast<int>(recipes_.size()); }
    // Loads now, outside a frame (start-up and tests). Unknown index: error line, false.
    bool loadSceneNow(int buildIndex);
    // Loads at the end of the current frame. Unknown index: error line, false.
    bool loadScene(int buildIndex);
    // Builds the scene one step per frame and switches to it when done.
    std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex);
    Scene& scene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    bool hasActiveScene() const { return active_ != nullptr; }
    // Moves a root object (with its hierarchy) to the set that survives scene loads.
    void keepAcrossScenes(SceneObject& object);
    // Raised after a scene was loaded and woken, with its build index.
    Event<int> sceneLoaded;
    // Raised by the platform layer when the game loses the player's attention (false:
    // the window lost focus or was minimised) and when it has it back (true). Headless
    // runs never raise it.
    Event<bool> applicationFocus;

    // Deferred destruction: at the end of the frame, or after a delay of scaled time.
    void destroy(SceneObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component, float delaySeconds = 0.0f);

    // The loop.
    void frame(float realDeltaSeconds);
    void runFrames(int count, float frameDelta = 1.0f / 60.0f);
    void runSeconds(float seconds, float frameDelta = 1.0f / 60.0f);
    std::function<void()> onFrameBegin;  // input polling
    std::function<void()> onRender;      // drawing cameras and the interface

    // Routines (used through Component).
    int startRoutine(Component& owner, Routine routine, std::string name);
    void stopRoutines(const Component& owner, std::string_view name);
    void stopRoutine(const Component& owner, int id);
    void stopAllRoutines(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    size_t routineCount() const;

    void invoke(Component& owner, std::string name, float delay, float repeat);
    void cancelInvoke(const Component& owner, std::string_view name, bool all);
    bool isInvoking(const Component& owner, std::string_view name) const;

private:
    friend class Scene;
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry;
    struct InvokeEntry {
        Handle<Component> owner;
        std::string name;
        double due;
        float repeat;
        bool cancelled;
    };
    struct DelayedDestroy {
        HandleBase target;
        bool isObject;
        double due;
    };

    // Lifecycle plumbing.
    void wakeComponent(Component& c);
    void disableComponent(Component& c);
    void enableComponent(Component& c);
    void deactivateRoutinesOf(SceneObject& object);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void runPendingStarts();
    void physicsStep();
    void runRoutines(bool physicsPhase);
    void runInvokes();
    void endOfFrame();
    void switchTo(std::unique_ptr<Scene> next);
    void buildStep(Scene& scene, const std::function<void(Scene&)>& step);
    void resume(RoutineEntry& e);
    void eraseStoppedRoutines();
    void compactLive();
    void unload(Scene& scene);
    template <class Fn>
    void forEachLive(int hook, Fn&& fn);

    Time time_;
    Random random_;
    detail::TypeSlots services_;
    std::unordered_map<int, SceneRecipe> recipes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;

    std::vector<Component*> live_;           // awake components in creation order (null: gone)
    // The awake components with each per-step hook, in creation order (null: gone).
    static constexpr int kUpdateList = 0, kLateUpdateList = 1, kFixedUpdateList = 2;
    std::vector<Component*> stepLists_[3];
    std::vector<Handle<Component>> pendingStart_;
    bool startsDue_ = false;  // something was queued or enabled since the last pass over pendingStart_
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    int nextRoutineId_ = 0;
    std::vector<InvokeEntry> invokes_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayed_;

    int pendingLoad_ = -1;
    struct AsyncState {
        int index;
        std::unique_ptr<Scene> scene;
        size_t nextStep = 0;
        std::shared_ptr<AsyncLoad> handle;
    };
    std::unique_ptr<AsyncState> async_;
    Engine* previousCurrent_ = nullptr;
    int routinePhaseDepth_ = 0;  // stopped routines are erased only outside the routine step
};

}  // namespace engine
