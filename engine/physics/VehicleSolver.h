#pragma once
// The wheels of one car, solved together once per physics step before the world step:
// ground rays, springs, the hard stop, and the tyre and brake impulses (see WheelCollider.h
// for the model). Engine-internal.
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Collider;
class PhysicsWorld;
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace engine::physics {

class VehicleSolver {
public:
    // Gauss-Seidel sweeps over the car's wheels per sub-step.
    static constexpr int kSweeps = 4;

    static void step(PhysicsWorld& world, RigidBody& car, const std::vector<WheelCollider*>& wheels, float dt);

private:
    static glm::vec3 exactNormal(const Collider& ground, const glm::vec3& point, const glm::vec3& fallback);
};

}  // namespace engine::physics
