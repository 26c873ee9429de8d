/*
 * Runs a particle effect on the CPU. Each simulate() step first ages, moves and removes the
 * particles already out, then works out how many new ones are due from bursts, time and distance,
 * and spawns them with age zero. Emission depends on the cycle clock, a fractional carry and the
 * emitter's last position, which play() resets together. Positions and velocities are stored in
 * the chosen simulation space, so buildQuads() and bounds() convert them to world space when
 * reading.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Quality.h"

namespace engine {

void ParticleSystem::awake() {
    // Every copy starts empty with its own random sequence from the seed.
    particles_.clear();
    playing_ = false;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    haveLastPosition_ = false;
    // A zero state would stay zero forever in random01(), so a zero seed is replaced.
    rng_ = seed ? seed : 0x9E3779B9u;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(engine().time().deltaTime()); }

void ParticleSystem::play() {
    // Calling this while playing changes nothing. After a stop it begins a new cycle but keeps
    // particles still alive.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    // Forgets where the emitter was, so distance covered before this call emits nothing.
    haveLastPosition_ = false;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

float ParticleSystem::share() const {
    const Quality* q = object().engine().findService<Quality>();
    return q ? std::clamp(q->current().particleShare, 0.0f, 1.0f) : 1.0f;
}

int ParticleSystem::capacity() const {
    if (maxParticles <= 0) return 0;
    // A positive maximum keeps room for at least one particle: 1000 at a share of 0.25 gives 250,
    // while 1 at 0.25 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(maxParticles) * share())));
}

float ParticleSystem::random01() {
    // xorshift32: small, fast and the same everywhere.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Adds one particle, or does nothing when full; a refused spawn draws no random numbers. The order
// of the draws below is part of what a seed reproduces, so reordering them changes every run.
void ParticleSystem::spawn(const glm::vec3& emitterWorldFrom, float along) {
    if (particleCount() >= capacity()) return;
    Particle p;
    // A direction within the cone around +z, and a start point on the disc.
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad;
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them around the axis.
    const float cosTheta = 1.0f - random01() * (1.0f - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random01() * 2.0f * math::kPi;
    const glm::vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root spreads points evenly by area: with radius 2, a draw of 0.25 lands at
    // distance 1, and that inner circle holds a quarter of the disc.
    const float rr = radius * std::sqrt(random01());
    const float rphi = random01() * 2.0f * math::kPi;
    const glm::vec3 localPos(rr * std::cos(rphi), rr * std::sin(rphi), 0.0f);
    const float speed = random(startSpeed);
    // Kept above zero because buildQuads() divides age by lifetime.
    p.lifetime = std::max(1e-3f, random(startLifetime));
    p.size = std::max(0.0f, random(startSize));
    if (space == SimulationSpace::World) {
        const Transform& t = transform();
        // Spread over the path the emitter took this step so fast emitters leave no gaps.
        const glm::vec3 offset = t.transformPoint(localPos) - t.position();
        p.position = math::lerp(emitterWorldFrom, t.position(), along) + offset;
        p.velocity = t.transformDirection(dir) * speed;
    } else {
        p.position = localPos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// The count is not scaled by the quality share; only the capacity check in spawn() limits it.
void ParticleSystem::emit(int count) {
    const glm::vec3 here = transform().position();
    for (int i = 0; i < count; ++i) spawn(here, 1.0f);
}

void ParticleSystem::fireBursts(float from, float to, float shareNow) {
    // Bursts due in [from, to) of the cycle.
    const glm::vec3 here = transform().position();
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            const float at = b.time + static_cast<float>(k) * std::max(0.0f, b.interval);
            // The half-open range makes a burst on the boundary between two steps fire in the
            // later one only, and lets one at time 0 fire as the cycle starts.
            if (at >= from && at < to) {
                const int n = static_cast<int>(std::lround(static_cast<float>(b.count) * shareNow));
                for (int i = 0; i < n; ++i) spawn(here, 1.0f);
            }
        }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    const Transform& t = transform();

    // Age and move what is out there.
    const float damping = std::max(0.0f, 1.0f - drag * dt);
    glm::vec3 g = glm::vec3(0.0f, -9.81f * gravity, 0.0f);
    // Turned into the object's space so that particles still fall towards world down when the
    // object is tilted.
    if (space == SimulationSpace::Local) g = t.inverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * damping;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    const glm::vec3 here = t.position();
    const glm::vec3 from = haveLastPosition_ ? lastEmitterPosition_ : here;
    // Recorded even while stopped, before the early return below.
    lastEmitterPosition_ = here;
    haveLastPosition_ = true;
    if (!playing_) return;

    const float s = share();
    const float length = std::max(duration, 1e-3f);
    float remaining = dt;
    // Splits the step where a cycle ends so that bursts of both cycles fire. With a duration of 1
    // and the clock at 0.9, a dt of 0.3 runs 0.1 to finish the cycle and 0.2 of the next.
    while (remaining > 0.0f && playing_) {
        const float step = std::min(remaining, length - cycleTime_);
        if (emission) {
            fireBursts(cycleTime_, cycleTime_ + step, s);
            rateCarry_ += std::max(0.0f, rateOverTime) * s * step;
        }
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= length - 1e-6f) {
            if (looping) {
                cycleTime_ = 0.0f;
            } else {
                cycleTime_ = length;
                playing_ = false;
            }
        }
    }
    if (emission) rateCarry_ += std::max(0.0f, rateOverDistance) * s * glm::length(here - from);
    const int n = static_cast<int>(std::floor(rateCarry_));
    // The fraction waits for later steps: 10 per second at 60 steps a second adds about 0.17 each
    // time, so a particle appears roughly every sixth step.
    rateCarry_ -= static_cast<float>(n);
    // Four particles sit at 0.25, 0.5, 0.75 and 1 of the way from the old emitter position to the
    // new one.
    for (int i = 0; i < n; ++i) spawn(from, static_cast<float>(i + 1) / static_cast<float>(n));
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return space == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::buildQuads(const glm::vec3& viewer, const glm::vec3& right, const glm::vec3& up,
                                RenderGeometry& out) const {
    struct Item {
        glm::vec3 position;
        float distance;
        const Particle* p;
    };
    std::vector<Item> items;
    items.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const glm::vec3 w = worldPosition(p);
        items.push_back({w, glm::dot(w - viewer, w - viewer), &p});
    }
    // Stable, so particles at equal distance keep their order in the list instead of swapping
    // between frames. Other materials skip the sort.
    if (material && material->blend == BlendMode::Transparent)
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    // Averages the three axes into one factor; a uniform scale of 2 gives 2.
    const float scale = glm::length(transform().lossyScale()) / std::sqrt(3.0f);
    for (const Item& it : items) {
        const float life = std::clamp(it.p->age / it.p->lifetime, 0.0f, 1.0f);
        // The multiplier runs from 1 at birth to endSize at death: size 2 with endSize 3 at half
        // its life gives a half-width of 2.
        const float half = 0.5f * it.p->size * (1.0f + (endSize - 1.0f) * life) *
                           (space == SimulationSpace::Local ? scale : 1.0f);
        const glm::vec4 c(startColor.r * (1.0f + (endTint.r - 1.0f) * life),
                          startColor.g * (1.0f + (endTint.g - 1.0f) * life),
                          startColor.b * (1.0f + (endTint.b - 1.0f) * life),
                          startColor.a * (1.0f + (endTint.a - 1.0f) * life));
        glm::vec3 r = right * half, u = up * half, centre = it.position;
        if (stretch > 0.0f) {
            // The streak's length follows the motion seen across the view (depth left out).
            glm::vec3 v = space == SimulationSpace::Local ? transform().rotation() * it.p->velocity : it.p->velocity;
            v -= normal * glm::dot(v, normal);
            const float speed = glm::length(v);
            if (speed > 1e-4f) {
                const glm::vec3 along = v / speed;
                const float trail = speed * stretch;
                // Moving the centre back by half the trail keeps the leading edge in place. With a
                // half-size of 0.1 and a trail of 1, the quad reaches 0.1 ahead of the particle
                // and 1.1 behind it.
                centre -= along * (0.5f * trail);
                u = along * (half + 0.5f * trail);
                r = glm::normalize(glm::cross(along, normal)) * half;
            }
        }
        out.addQuad({centre - r + u, -normal, c, {0, 1}}, {centre + r + u, -normal, c, {1, 1}},
                    {centre + r - u, -normal, c, {1, 0}}, {centre - r - u, -normal, c, {0, 0}});
    }
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) {
        const glm::vec3 p = transform().position();
        return {p, p};
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Particle& p : particles_) {
        const glm::vec3 w = worldPosition(p);
        // Size changes linearly over a life, so its peak is at one end or the other. The stretch
        // is allowed for in all directions.
        const float half = 0.5f * p.size * std::max(1.0f, endSize) + glm::length(p.velocity) * stretch;
        lo = glm::min(lo, w - glm::vec3(half));
        hi = glm::max(hi, w + glm::vec3(half));
    }
    return {lo, hi};
}

}  // namespace engine
