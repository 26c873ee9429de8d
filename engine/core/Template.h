#pragma once
// A template is a named recipe that builds a fresh hierarchy under a root object.
// Instantiating runs the recipe with lifecycle calls held back, places the root, and
// then wakes the whole hierarchy at once, so awake() sees every sibling component.
#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;                            // the created root's name
    std::function<void(SceneObject& root)> build;  // adds components and children to root

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
