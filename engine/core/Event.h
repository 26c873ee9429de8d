#pragma once
// A multicast event. Raising it with no subscriber does nothing, so "raised only when
// someone is subscribed" falls out of it. Subscribers may unsubscribe (themselves or
// others) while it is being raised; those removed are not called afterwards.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Id = int;

    Event() = default;
    // A copied component starts without listeners: its copy of an event must not call
    // the handlers that others subscribed to the original.
    Event(const Event&) {}
    Event& operator=(const Event&) {
        clear();
        return *this;
    }

    Id subscribe(std::function<void(Args...)> fn) {
        auto s = std::make_shared<Sub>(Sub{++nextId_, std::move(fn), true});
        subs_.push_back(s);
        return s->id;
    }
    void unsubscribe(Id id) {
        for (auto& s : subs_)
            if (s->id == id) s->live = false;
        subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [id](const auto& s) { return s->id == id; }),
                    subs_.end());
    }
    bool hasSubscribers() const { return !subs_.empty(); }
    size_t subscriberCount() const { return subs_.size(); }
    void clear() {
        for (auto& s : subs_) s->live = false;
        subs_.clear();
    }

    void raise(Args... args) {
        if (subs_.empty()) return;
        auto snapshot = subs_;
        for (auto& s : snapshot)
            if (s->live) s->fn(args...);
    }
    void operator()(Args... args) { raise(args...); }

private:
    struct Sub {
        Id id;
        std::function<void(Args...)> fn;
        bool live;
    };
    std::vector<std::shared_ptr<Sub>> subs_;
    Id nextId_ = 0;
};

// Unsubscribes on destruction or reset; for components that subscribe in onEnable.
// (The static events of game classes outlive every subscriber, so the pointer is safe.)
template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& e, std::function<void(Args...)> fn) : event_(&e), id_(e.subscribe(std::move(fn))) {}
    // A copied component gets no subscription of its own until it subscribes itself.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) {
        reset();
        return *this;
    }
    Subscription(Subscription&& o) noexcept : event_(std::exchange(o.event_, nullptr)), id_(o.id_) {}
    Subscription& operator=(Subscription&& o) noexcept {
        reset();
        event_ = std::exchange(o.event_, nullptr);
        id_ = o.id_;
        return *this;
    }
    ~Subscription() { reset(); }
    void reset() {
        if (event_) event_->unsubscribe(id_);
        event_ = nullptr;
    }
    bool active() const { return event_ != nullptr; }

private:
    Event<Args...>* event_ = nullptr;
    typename Event<Args...>::Id id_ = 0;
};

}  // namespace engine
