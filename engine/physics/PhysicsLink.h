#pragma once
// Engine-internal glue between components and Bullet objects.
#include <cstdint>
#include <utility>

namespace engine {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace engine::physics {

// What a Bullet collision object stands for; its user pointer points at one of these, owned
// by the component that owns the collision object.
struct Link {
    enum class Kind : std::uint8_t { Static, Trigger, Body };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;   // Static and Trigger: the collider
    RigidBody* body = nullptr;      // Body: the body; Trigger: the body it rides on (or null)
    SceneObject* object = nullptr;  // whose layer the pair filter reads
};

// Runtime state that a copied component must not share: copying yields a fresh default value,
// so a clone builds its own Bullet objects when it is enabled.
template <class T>
struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace engine::physics
