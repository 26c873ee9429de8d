/*
 * Drives components through their lives and runs the frame. wakeComponent enters a component in
 * the live and per-hook lists, frame walks those lists, and endOfFrame carries out the
 * destructions and scene switches requested meanwhile. Hooks may create, destroy or stop things
 * during a walk, so removal has two stages: an entry is first nulled or flagged, and the vector is
 * closed up later, outside the walk. Walks over hooks, routines and invokes go by index up to the
 * size at their start, so additions wait for the next walk.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
RoutineFrame*& currentRoutineFrame() {
    thread_local RoutineFrame* frame = nullptr;
    return frame;
}
}  // namespace detail

namespace {
Engine* g_current = nullptr;

// Every object of a hierarchy, parents before children.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->object(), out);
}
}  // namespace

struct Engine::RoutineEntry {
    Handle<Component> owner;
    const Component* ownerKey;  // identifies the owner even after it is gone
    std::string name;
    int id;
    Routine routine;
    detail::RoutineFrame frame;
    double deadline = 0.0;
    uint64_t suspendedFrame = 0;
    uint64_t suspendedStep = 0;
    bool stopped = false;
    bool running = false;
};

Engine::Engine()
    : persistent_(std::make_unique<Scene>(*this, -1, "Persistent", true)), previousCurrent_(g_current) {
    g_current = this;
}

// Both scenes are unloaded before either is freed, so a hook run while the active scene goes down
// can still reach the persistent one.
Engine::~Engine() {
    if (active_) unload(*active_);
    unload(*persistent_);
    routines_.clear();
    active_.reset();
    persistent_.reset();
    if (g_current == this) g_current = previousCurrent_;
}

Engine* Engine::current() { return g_current; }

// ---------------------------------------------------------------- lifecycle

void Engine::wakeComponent(Component& c) {
    if (c.destroyed_) return;
    // awoken_ is set and the list slots are taken before awake() runs, so awake() sees a
    // registered component. A repeated call skips this block and only reconsiders onEnable.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.liveIndex_ = live_.size();
        live_.push_back(&c);
        const unsigned hooks = c.stepHooks();
        // Bit h of the mask selects list h: a mask of 5 (kUpdate | kFixedUpdate) fills lists 0 and
        // 2, kUpdateList and kFixedUpdateList. The two sets of constants must stay in step.
        for (int h = 0; h < Component::kStepHookCount; ++h)
            if (hooks & (1u << h)) {
                c.stepIndex_[h] = stepLists_[h].size();
                stepLists_[h].push_back(&c);
            }
        c.awake();
    }
    if (c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy()) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
    if (c.enableCalled_ || c.destroyed_) return;
    // The flag goes up before the hook, so a nested call from onEnable returns at once.
    c.enableCalled_ = true;
    c.onEnable();
    if (!c.started_) {
        // Queued on each enabling until start has run, so a component can be in the queue twice;
        // runPendingStarts skips the second entry through started_.
        pendingStart_.emplace_back(&c);
        startsDue_ = true;
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void Engine::runPendingStarts() {
    // Only components queued since the last pass can be ready: one that is not ready when
    // looked at (a disabled lamp, a parked traffic car) is queued again once it is enabled.
    if (!startsDue_) return;
    startsDue_ = false;
    // Starts may create components whose start is due in the same pass; repeat until
    // nothing new became ready (bounded, in case a start keeps creating objects).
    int pass = 0;
    bool progress = true;
    for (; pass < 8 && progress && !pendingStart_.empty(); ++pass) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStart_);
        progress = false;
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c || c->started_ || c->destroyed_) continue;
            if (c->isActiveAndEnabled()) {
                c->started_ = true;
                progress = true;
                c->start();
            }
        }
    }
    // Out of passes with starts still coming: carry on at the next call.
    startsDue_ = !pendingStart_.empty();
}

template <class Fn>
void Engine::forEachLive(int hook, Fn&& fn) {
    const std::vector<Component*>& list = stepLists_[hook];
    const size_t n = list.size();  // components made during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void Engine::deactivateRoutinesOf(SceneObject& object) {
    for (auto& c : object.components_) stopAllRoutines(*c);
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(SceneObject& object, float delaySeconds) {
    if (object.dead_) return;
    // A delay that is zero, negative, infinite or NaN means the end of this frame. Queuing an
    // object twice has no further effect, because endOfFrame skips what is already dead.
    if (delaySeconds > 0.0f && std::isfinite(delaySeconds)) {
        delayed_.push_back({HandleBase(&object), true, time_.time_ + delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component, float delaySeconds) {
    if (component.destroyed_) return;
    if (delaySeconds > 0.0f && std::isfinite(delaySeconds)) {
        delayed_.push_back({HandleBase(&component), false, time_.time_ + delaySeconds});
        return;
    }
    component.destroyPending_ = true;
    component.object().forgetLookups();
    destroyComponents_.emplace_back(&component);
}

// Runs the final hooks and takes the component off the engine's lists; freeing it is left to the
// caller. A component that never woke gets no onDestroy.
void Engine::destroyNow(Component& c) {
    if (c.destroyed_) return;
    disableComponent(c);
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
    if (c.awoken_ && c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) live_[c.liveIndex_] = nullptr;
    // The comparison with &c is essential: a hook the component lacks leaves its stepIndex_ at 0,
    // and without the check another component's slot 0 would be cleared. Nulling instead of
    // erasing keeps a running forEachLive on course.
    for (int h = 0; h < Component::kStepHookCount; ++h) {
        std::vector<Component*>& list = stepLists_[h];
        if (c.awoken_ && c.stepIndex_[h] < list.size() && list[c.stepIndex_[h]] == &c) list[c.stepIndex_[h]] = nullptr;
    }
    stopAllRoutines(c);
    cancelInvoke(c, {}, true);
    eraseStoppedRoutines();
}

// In an active hierarchy all components get onDisable before the first gets onDestroy. The loops
// go by index because a hook may add components. Only the top object is unlinked; those below stay
// attached to each other.
void Engine::destroyNow(SceneObject& object) {
    if (object.dead_) return;
    std::vector<SceneObject*> all;
    collect(object, all);
    if (object.activeInHierarchy_)
        for (SceneObject* o : all)
            for (size_t i = 0; i < o->components_.size(); ++i) disableComponent(*o->components_[i]);
    for (SceneObject* o : all) {
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) destroyNow(*o->components_[i]);
    }
    Scene& scene = object.scene();
    if (object.parent()) {
        object.transform_.detachFromParent();
    } else {
        scene.removeRoot(object);
    }
    for (SceneObject* o : all) {
        o->dead_ = true;
        o->destroyPending_ = true;
    }
}

void Engine::unload(Scene& scene) {
    // A copy, because destroyNow takes each root out of the scene's own list.
    std::vector<SceneObject*> roots = scene.roots();
    for (SceneObject* r : roots) destroyNow(*r);
    scene.compact();
    compactLive();
}

// Closes the gaps in creation order and refreshes the stored slots that destroyNow relies on: A,
// null, B becomes A in slot 0 and B in slot 1. Must not run inside forEachLive, whose index would
// then skip entries.
void Engine::compactLive() {
    size_t j = 0;
    for (size_t i = 0; i < live_.size(); ++i)
        if (live_[i]) {
            live_[i]->liveIndex_ = j;
            live_[j++] = live_[i];
        }
    live_.resize(j);
    for (int h = 0; h < Component::kStepHookCount; ++h) {
        std::vector<Component*>& list = stepLists_[h];
        size_t k = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) {
                list[i]->stepIndex_[h] = k;
                list[k++] = list[i];
            }
        list.resize(k);
    }
}

// Destructions come first, then a finished background scene, then a requested load. If both scenes
// are due, the background one is switched to and at once replaced by the requested one.
void Engine::endOfFrame() {
    // Delayed destructions that are due join this frame's queue.
    for (auto& d : delayed_) {
        Object* target = d.target.object();
        if (!target || time_.time_ < d.due) continue;
        // Without a delay, destroy adds to the end-of-frame queues and not to delayed_, so this
        // loop's iterators stay valid.
        if (d.isObject)
            destroy(*static_cast<SceneObject*>(target));
        else
            destroy(*static_cast<Component*>(target));
        d.target.reset();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const auto& d) { return d.target.expired(); }),
                   delayed_.end());

    // onDestroy may queue more; keep going until the queues are empty.
    bool any = false;
    // What is still queued after 16 passes stays for the next frame, so an onDestroy that keeps
    // queuing can't hang the loop.
    for (int pass = 0; pass < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++pass) {
        auto objects = std::move(destroyObjects_);
        auto components = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (auto& h : components)
            if (Component* c = h.get(); c && !c->destroyed_) {
                destroyNow(*c);
                SceneObject& owner = *c->object_;
                auto& list = owner.components_;
                list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                           list.end());
                owner.forgetLookups();
                any = true;
            }
        for (auto& h : objects)
            if (SceneObject* o = h.get(); o && !o->dead_) {
                destroyNow(*o);
                any = true;
            }
    }
    if (any) {
        for (Scene* s : {persistent_.get(), active_.get()})
            if (s) s->compact();
        compactLive();
    }
    eraseStoppedRoutines();

    // async_ is emptied before switching, so an awake() or a sceneLoaded handler may start another
    // background load.
    if (async_ && async_->nextStep >= recipes_[async_->index].steps.size()) {
        auto state = std::move(async_);
        state->handle->progress_ = 1.0f;
        state->handle->done_ = true;
        switchTo(std::move(state->scene));
    }
    if (pendingLoad_ >= 0) {
        // Reset before loading: a loadScene call from the new scene's awake() is then kept for the
        // end of the next frame.
        int index = std::exchange(pendingLoad_, -1);
        loadSceneNow(index);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(int buildIndex, SceneRecipe recipe) { recipes_[buildIndex] = std::move(recipe); }

void Engine::buildStep(Scene& scene, const std::function<void(Scene&)>& step) {
    if (step) step(scene);
}

bool Engine::loadSceneNow(int buildIndex) {
    auto it = recipes_.find(buildIndex);
    if (it == recipes_.end()) {
        log::error("Scene " + std::to_string(buildIndex) + " is not in the build (" + std::to_string(recipes_.size()) +
                   " scenes)");
        return false;
    }
    auto next = std::make_unique<Scene>(*this, buildIndex, it->second.name, false);
    for (const auto& step : it->second.steps) buildStep(*next, step);
    switchTo(std::move(next));
    return true;
}

bool Engine::loadScene(int buildIndex) {
    if (!hasScene(buildIndex)) {
        log::error("Scene " + std::to_string(buildIndex) + " is not in the build (" + std::to_string(recipes_.size()) +
                   " scenes)");
        return false;
    }
    // A later request in the same frame overwrites this one.
    pendingLoad_ = buildIndex;
    return true;
}

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    auto handle = std::make_shared<AsyncLoad>();
    auto it = recipes_.find(buildIndex);
    if (it == recipes_.end()) {
        log::error("Scene " + std::to_string(buildIndex) + " is not in the build (" + std::to_string(recipes_.size()) +
                   " scenes)");
        // Marked done at once, with progress still 0, so code polling isDone() doesn't wait for a
        // scene that will never come.
        handle->done_ = true;
        return handle;
    }
    async_ = std::make_unique<AsyncState>();
    async_->index = buildIndex;
    async_->scene = std::make_unique<Scene>(*this, buildIndex, it->second.name, false);
    async_->handle = handle;
    return handle;
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
    // active_ still points at the old scene while it is unloaded, so hooks running then can use
    // scene().
    if (active_) {
        unload(*active_);
        active_.reset();
    }
    active_ = std::move(next);
    active_->live_ = true;
    time_.levelLoadTime_ = time_.time_;
    // Copied because awake() may add roots during the loop.
    std::vector<SceneObject*> roots = active_->roots();
    for (SceneObject* r : roots) active_->wake(*r);
    sceneLoaded.raise(active_->buildIndex());
}

void Engine::keepAcrossScenes(SceneObject& object) {
    if (object.parent()) {
        log::warning("Only root objects survive scene loads; '" + object.name() + "' is a child");
        return;
    }
    if (&object.scene() == persistent_.get()) return;
    auto moved = object.scene().release(object);
    persistent_->adopt(std::move(moved));
    persistent_->addRoot(object);
}

// ---------------------------------------------------------------- loop

void Engine::frame(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = realDelta;
    time_.realtime_ += realDelta;
    // The cap applies before the scale: a real delta of 0.5 with a cap of 0.1 and a scale of 0.5
    // gives 0.05 of game time, while realtime_ still advances by 0.5.
    time_.deltaTime_ = std::min(realDelta, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;

    if (async_) {
        // A recipe of three steps reports 0.3, 0.6 and 0.9 over three frames; endOfFrame of the
        // third then sets 1 and switches. An empty recipe switches at the first endOfFrame.
        const auto& steps = recipes_[async_->index].steps;
        if (async_->nextStep < steps.size()) buildStep(*async_->scene, steps[async_->nextStep++]);
        // Switching happens at the end of the frame, so progress reaches 1 only then.
        async_->handle->progress_ =
            steps.empty() ? 0.9f : 0.9f * static_cast<float>(async_->nextStep) / static_cast<float>(steps.size());
    }

    if (onFrameBegin) onFrameBegin();
    runPendingStarts();

    // Fixed steps; a long frame runs at most as many steps as the delta cap allows and
    // drops the rest instead of spiralling.
    const double fixed = time_.fixedDeltaTime_;
    // With a cap of 0.1 and a step of 0.02 this gives 5; subtracting 1e-6 keeps a quotient rounded
    // to just above 5 from becoming 6.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime_ / fixed - 1e-6)));
    time_.accumulator_ += time_.deltaTime_;
    int steps = 0;
    while (time_.accumulator_ + 1e-9 >= fixed && steps < maxSteps) {
        physicsStep();
        time_.accumulator_ -= fixed;
        ++steps;
    }
    // At the limit at most one step is carried over: 0.2 accumulated runs five steps of 0.02,
    // leaving 0.1, which is cut to 0.02.
    if (steps == maxSteps) time_.accumulator_ = std::min(time_.accumulator_, fixed);

    // Repeated because components enabled during the physics steps must start before this frame's
    // update.
    runPendingStarts();
    forEachLive(kUpdateList, [](Component& c) { c.update(); });
    runRoutines(false);
    runInvokes();
    forEachLive(kLateUpdateList, [](Component& c) { c.lateUpdate(); });
    for (Scene* s : {persistent_.get(), active_.get()})
        if (s)
            for (size_t i = 0; i < s->modules_.size(); ++i) s->modules_[i]->frameEnd();
    if (onRender) onRender();
    endOfFrame();
}

// stepCount_ rises before the hooks run, so a routine that begins to wait for physics in this
// step's fixedUpdate has suspendedStep equal to it and resumes in the next step.
void Engine::physicsStep() {
    time_.inPhysicsStep_ = true;
    ++time_.stepCount_;
    time_.fixedTime_ += time_.fixedDeltaTime_;
    forEachLive(kFixedUpdateList, [](Component& c) { c.fixedUpdate(); });
    runRoutines(true);
    for (Scene* s : {persistent_.get(), active_.get()})
        if (s)
            for (size_t i = 0; i < s->modules_.size(); ++i) s->modules_[i]->physicsStep(time_.fixedDeltaTime_);
    time_.inPhysicsStep_ = false;
}

void Engine::runFrames(int count, float frameDelta) {
    for (int i = 0; i < count; ++i) frame(frameDelta);
}

void Engine::runSeconds(float seconds, float frameDelta) {
    int frames = static_cast<int>(std::lround(seconds / frameDelta));
    runFrames(frames, frameDelta);
}

// ---------------------------------------------------------------- routines

int Engine::startRoutine(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) return -1;
    auto e = std::make_unique<RoutineEntry>();
    e->owner = Handle<Component>(&owner);
    e->ownerKey = &owner;
    e->name = std::move(name);
    e->id = ++nextRoutineId_;
    e->routine = std::move(routine);
    // The entry lives on the heap, so ref stays valid when the routine starts others and routines_
    // grows. The id is returned even if the routine has already finished.
    RoutineEntry& ref = *e;
    routines_.push_back(std::move(e));
    resume(ref);  // runs at once up to its first wait
    return ref.id;
}

// Runs one routine until it next suspends or ends. The current frame is saved and restored because
// a routine may start another from its body, which nests this call.
void Engine::resume(RoutineEntry& e) {
    auto& current = detail::currentRoutineFrame();
    detail::RoutineFrame* previous = current;
    current = &e.frame;
    e.frame.waitRecorded = false;
    e.running = true;
    std::coroutine_handle<> h = e.frame.leaf ? e.frame.leaf : std::coroutine_handle<>(e.routine.handle());
    h.resume();
    e.running = false;
    current = previous;
    if (e.routine.done()) {
        if (auto err = e.routine.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                log::error("Routine '" + e.name + "' failed: " + ex.what());
            } catch (...) {
                log::error("Routine '" + e.name + "' failed");
            }
        }
        e.stopped = true;
        return;
    }
    // A suspension that recorded no wait means one frame.
    if (!e.frame.waitRecorded) e.frame.wait = {WaitKind::NextFrame, 0.0, {}};
    e.suspendedFrame = time_.frameCount_;
    e.suspendedStep = time_.stepCount_;
    switch (e.frame.wait.kind) {
        case WaitKind::ScaledSeconds: e.deadline = time_.time() + e.frame.wait.seconds; break;
        case WaitKind::RealSeconds: e.deadline = time_.realtime_ + e.frame.wait.seconds; break;
        default: break;
    }
}

// Called once per physics step for physics waits and once per frame for the rest. Raising the
// depth keeps eraseStoppedRoutines from shifting entries under the loop.
void Engine::runRoutines(bool physicsPhase) {
    ++routinePhaseDepth_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        const WaitState& w = e.frame.wait;
        bool due = false;
        if (physicsPhase) {
            due = w.kind == WaitKind::PhysicsStep && e.suspendedStep < time_.stepCount_;
        } else if (e.suspendedFrame < time_.frameCount_) {
            // Reached only if the suspension was in an earlier frame, so even a wait of 0 seconds
            // lasts until the next one. The 1e-9 margin absorbs rounding in the summed clocks.
            switch (w.kind) {
                case WaitKind::NextFrame: due = true; break;
                case WaitKind::ScaledSeconds: due = time_.time_ >= e.deadline - 1e-9; break;
                case WaitKind::RealSeconds: due = time_.realtime_ >= e.deadline - 1e-9; break;
                case WaitKind::Until: due = !w.until || w.until(); break;
                default: break;
            }
        }
        if (due) resume(e);
    }
    --routinePhaseDepth_;
}

void Engine::eraseStoppedRoutines() {
    if (routinePhaseDepth_ > 0) return;
    // startRoutine can run a coroutine outside runRoutines, so a stopped entry that is still
    // running must not be freed under itself; a later call, such as the one in endOfFrame, picks
    // it up.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->stopped && !e->running; }),
                    routines_.end());
}

// Stopping only sets the flag. A routine that stops itself therefore runs on to its next wait and
// isn't resumed from there.
void Engine::stopRoutines(const Component& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e->ownerKey == &owner && e->name == name) e->stopped = true;
}

void Engine::stopRoutine(const Component& owner, int id) {
    for (auto& e : routines_)
        if (e->ownerKey == &owner && e->id == id) e->stopped = true;
}

void Engine::stopAllRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->ownerKey == &owner) e->stopped = true;
}

bool Engine::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& e) { return e->ownerKey == &owner && e->name == name && !e->stopped; });
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->stopped; }));
}

// ---------------------------------------------------------------- invokes

void Engine::invoke(Component& owner, std::string name, float delay, float repeat) {
    // A negative delay counts as 0, and a repeat that is not finite or not above 0 makes the call
    // run once.
    invokes_.push_back({Handle<Component>(&owner), std::move(name), time_.time() + std::max(0.0f, delay),
                        std::isfinite(repeat) ? repeat : 0.0f, false});
}

void Engine::cancelInvoke(const Component& owner, std::string_view name, bool all) {
    for (auto& i : invokes_)
        if (i.owner.get() == &owner && (all || i.name == name)) i.cancelled = true;
}

bool Engine::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& i) { return !i.cancelled && i.owner.get() == &owner && i.name == name; });
}

void Engine::runInvokes() {
    // Invokes added by handlers lie beyond n and wait for the next frame. Such an addition can
    // move the vector's storage, hence the indexing throughout and the copied name.
    const size_t n = invokes_.size();
    for (size_t k = 0; k < n; ++k) {
        if (invokes_[k].cancelled || time_.time_ < invokes_[k].due) continue;
        Component* c = invokes_[k].owner.get();
        if (!c) {
            invokes_[k].cancelled = true;
            continue;
        }
        std::string name = invokes_[k].name;
        // Settled before the handler runs, so the handler can cancel its own invoke. Adding to due
        // keeps the rhythm: due at 1.0 with repeat 0.5 and run at 1.02, it comes next at 1.5.
        if (invokes_[k].repeat > 0.0f)
            invokes_[k].due += invokes_[k].repeat;
        else
            invokes_[k].cancelled = true;
        // On an inactive object the call is skipped without an error: a repeating invoke goes on,
        // a single one is used up. With no handler even a repeating invoke is cancelled.
        if (c->object().activeInHierarchy() && !c->handleMessage(name, {})) {
            log::error("Nothing handles the invoked '" + name + "' on '" + c->name() + "'");
            invokes_[k].cancelled = true;
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const auto& i) { return i.cancelled; }),
                   invokes_.end());
}

}  // namespace engine
