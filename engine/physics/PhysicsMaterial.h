#pragma once
// Surface properties of a collider. Materials are compared by name: the game picks tyre
// grip, particles and sounds from the name of the surface under a wheel.
//
// Where two colliders touch, friction and bounciness are the averages of their two
// materials.
#include <string>

namespace engine {

struct PhysicsMaterial {
    std::string name;
    float friction = 0.6f;    // Coulomb coefficient, >= 0
    float bounciness = 0.0f;  // restitution, 0 (none) .. 1 (elastic)

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace engine
