#pragma once
// Safe weak references. Every engine object (scene object or component) owns a life
// token; a Handle shares the token and reads as empty once the object is destroyed,
// so a recycled traffic car or a finished one-shot sound fails safe instead of dangling.
//
// While a hierarchy is being copied, every Handle constructed (the copies of the
// original's fields) registers with the active CloneContext, which afterwards points
// the ones that referred into the original hierarchy at the matching copies.
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Object;

struct LifeToken {
    Object* object = nullptr;  // null once the object is destroyed
};

class HandleBase;
class CloneContext;

namespace detail {
// The copy in progress on this thread, if any.
inline constinit thread_local CloneContext* activeCloneContext = nullptr;
}  // namespace detail

// Collects the handles created while copying a hierarchy and retargets them.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void map(const Object& original, Object& copy);
    // Points every handle registered so far that targets an original at its copy, then stops tracking.
    void remap();

    static CloneContext* active();

private:
    friend class HandleBase;
    std::unordered_set<HandleBase*> handles_;
    std::unordered_map<const Object*, Object*> copies_;
    CloneContext* previous_ = nullptr;
};

class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Object* object);
    HandleBase(const HandleBase& other) : token_(other.token_) { track(); }
    HandleBase(HandleBase&& other) noexcept : token_(std::move(other.token_)) { track(); }
    HandleBase& operator=(const HandleBase& other) {
        token_ = other.token_;
        return *this;
    }
    HandleBase& operator=(HandleBase&& other) noexcept {
        token_ = std::move(other.token_);
        return *this;
    }
    ~HandleBase() { untrack(); }

    Object* object() const { return token_ ? token_->object : nullptr; }
    bool expired() const { return object() == nullptr; }
    void reset() { token_.reset(); }
    void retarget(const Object* object);

private:
    friend class CloneContext;
    // Handles are made and dropped all the time (component lists, contact pairs); only while
    // a hierarchy is copied do they need registering, so the common case stays inline.
    void track() {
        if (detail::activeCloneContext) registerWithClone();
    }
    void untrack() {
        if (detail::activeCloneContext) unregisterFromClone();
    }
    void registerWithClone();
    void unregisterFromClone();
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : HandleBase(object) {}
    Handle(T& object) : HandleBase(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : HandleBase(other.get()) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
};

}  // namespace engine
