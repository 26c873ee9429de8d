#pragma once
// CPU particles: emitted from a cone along the object's +z, moved by their own
// velocity, gravity and drag, drawn as camera-facing quads that change colour and
// size over their life.
//
// Emission: a steady rate per second and per metre the emitter moves, plus bursts at
// set times within each cycle of `duration` seconds (repeating while looping). The
// quality level's particle share scales rates, bursts and capacity alike. Particles
// live in the object's space (they move with it) or in the world (they stay where
// they were emitted: smoke, sparks). Each system draws its own random numbers from
// `seed`, so runs repeat exactly and do not disturb the game's random stream.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderVertex.h"

namespace engine {

struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;         // how many times it fires per cycle
    float interval = 0.1f;  // seconds between those
};

enum class SimulationSpace { Local, World };

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
};

class ParticleSystem : public ComponentT<ParticleSystem, RenderComponent> {
public:
    Kind renderKind() const override { return Kind::ParticleSystem; }

    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{5.0f, 5.0f};
    FloatRange startSize{1.0f, 1.0f};
    Color startColor{1, 1, 1, 1};
    Color endTint{1, 1, 1, 1};  // the start colour is multiplied towards this over a life
    float endSize = 1.0f;       // size multiplier reached at the end of a life
    float gravity = 0.0f;       // multiples of 9.81 m/s^2 downwards
    float drag = 0.0f;          // share of speed lost per second
    // Stretched quads (rain streaks): above 0, each quad is lengthened along the particle's
    // motion across the view by its speed x stretch seconds, trailing behind it.
    float stretch = 0.0f;
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    bool emission = true;
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: a cone of this half-angle along +z from a disc of this radius.
    float coneAngle = 25.0f;
    float radius = 0.0f;

    MaterialPtr material;
    uint32_t seed = 1;

    void awake() override;
    void onEnable() override;
    void update() override;

    void play();
    // Stops emitting; particles already out live on unless clear is set.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits this many at once (whether playing or not), within capacity.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Advances the system by dt seconds (update() does this with the frame's delta).
    void simulate(float dt);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Capacity after the quality level's share.
    int capacity() const;

    // World-space position of a particle.
    glm::vec3 worldPosition(const Particle& p) const;
    // Appends one quad per particle facing a viewer whose right and up are given, in
    // world space; sorted farthest first from `viewer` for alpha-blended materials.
    void buildQuads(const glm::vec3& viewer, const glm::vec3& right, const glm::vec3& up, RenderGeometry& out) const;
    // World-space box around every particle (their size included).
    Bounds bounds() const;

private:
    float share() const;
    float random01();
    float random(const FloatRange& r) { return r.min + (r.max - r.min) * random01(); }
    void spawn(const glm::vec3& emitterWorldFrom, float along);
    void fireBursts(float from, float to, float shareNow);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool started_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    glm::vec3 lastEmitterPosition_{0.0f};
    bool haveLastPosition_ = false;
    uint32_t rng_ = 0;
};

}  // namespace engine
