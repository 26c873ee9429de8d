#pragma once
// Timed routines as C++20 coroutines. A routine is started by a component, runs at once
// until its first wait, and is then resumed by the engine's loop when its wait is over:
//
//   Routine Car::startEngineDelayed() {
//       co_await wait(1.0f);          // scaled game time
//       co_await waitRealtime(0.5f);  // real time, runs while the game is frozen
//       co_await nextFrame();
//       co_await nextPhysicsStep();
//       co_await otherRoutine();      // runs a nested routine to its end
//   }
//
// A routine belongs to the component that started it and ends when that component is
// destroyed or its object is deactivated, or when stopped by name or all at once.
// g++ 12: never build a capturing lambda or a memory-owning aggregate inside a co_await
// expression; put it in a named local first (the compiler double-frees it otherwise).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, PhysicsStep, ScaledSeconds, RealSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;          // requested duration, turned into a deadline by the scheduler
    std::function<bool()> until;   // for WaitKind::Until
};

class Routine;

namespace detail {
// What the scheduler knows about one running top-level routine.
struct RoutineFrame {
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WaitState wait;
    bool waitRecorded = false;
};
RoutineFrame*& currentRoutineFrame();
}  // namespace detail

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitable that records what the routine waits for and hands control back to the loop.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        if (auto* f = detail::currentRoutineFrame()) {
            f->leaf = h;
            f->wait = std::move(state);
            f->waitRecorded = true;
        }
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (never ends while the time scale is 0).
inline WaitAwaiter wait(float seconds) { return {{WaitKind::ScaledSeconds, seconds, {}}}; }
// Waits the given seconds of real time, whatever the time scale.
inline WaitAwaiter waitRealtime(float seconds) { return {{WaitKind::RealSeconds, seconds, {}}}; }
// Resumes in the next frame's routine step.
inline WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
// Resumes in the next physics step, after the components' physics step.
inline WaitAwaiter nextPhysicsStep() { return {{WaitKind::PhysicsStep, 0.0, {}}}; }
// Resumes in the first frame in which the condition holds (checked once per frame).
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitKind::Until, 0.0, std::move(condition)}};
}

}  // namespace engine
