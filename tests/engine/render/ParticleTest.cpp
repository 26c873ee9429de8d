// CPU particles: emission over time and distance, bursts, lifetimes, the quality
// share, spaces, forces and the quads they become (no GL).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"

namespace {

using engine::ParticleSystem;

// Fixture whose tests advance each system by hand with simulate() and never run the engine's loop,
// so the particles' age depends only on the steps a test asks for. Every make() call adds a
// separate emitter, which lets one test hold several systems side by side.
struct Particles : ::testing::Test {
    Particles() {
        engine.registerScene(0, {"Particles", {}});
        engine.loadSceneNow(0);
    }
    // A system that lives long and does not move its particles unless told otherwise.
    ParticleSystem& make(float rate = 10.0f) {
        auto& o = engine.scene().createObject("Emitter");
        auto& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = rate;
        ps.startLifetime = {100.0f, 100.0f};
        ps.startSpeed = {0.0f, 0.0f};
        return ps;
    }
    // Steps the system alone at 60 frames per second.
    static void run(ParticleSystem& ps, float seconds) {
        // Rounding keeps a product that lands just under a whole number from losing a step; 0.25 s
        // becomes 15 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i) ps.simulate(1.0f / 60.0f);
    }
    engine::Engine engine;
};

TEST_F(Particles, RateEmitsThatManyPerSecondAndLifetimeBoundsHowManyAreAlive) {
    struct Case {
        // The expected count is the rate times the shorter of lifetime and running time: 40/s with
        // a life of 0.25 s levels off at 10 however long it runs.
        float rate, lifetime, seconds;
        int alive;
    } cases[] = {
        {10, 100, 1.0f, 10}, {10, 100, 2.5f, 25}, {60, 100, 0.5f, 30},  // counting
        {10, 0.5f, 3.0f, 5}, {40, 0.25f, 2.0f, 10},                     // steady state: rate x lifetime
        {0, 100, 2.0f, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = make(c.rate);
        ps.startLifetime = {c.lifetime, c.lifetime};
        run(ps, c.seconds);
        // One particle of slack covers a birth or death that falls on either side of the last
        // step.
        EXPECT_NEAR(ps.particleCount(), c.alive, 1) << c.rate << "/s for " << c.seconds << " s, life " << c.lifetime;
    }
}

TEST_F(Particles, BurstsFireAtTheirTimeInEveryLoopAndNotAfterANonLoopingSystemEnds) {
    ParticleSystem& ps = make(0);
    ps.duration = 1.0f;
    ps.bursts = {{0.0f, 5, 1, 0.1f}, {0.5f, 10, 3, 0.1f}};  // 5 at the start; 10 at 0.5, 0.6 and 0.7
    // The checks fall at 0.25, 0.75 and 1.25 s, well away from any burst, so rounding in the
    // summed steps cannot move one across a check. The totals are 5, then 5 + 3 x 10 = 35, then 40
    // once the second loop has fired the first burst again.
    run(ps, 0.25f);
    EXPECT_EQ(ps.particleCount(), 5);
    run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), 35);
    run(ps, 0.5f);  // into the second loop
    EXPECT_EQ(ps.particleCount(), 40);
    EXPECT_TRUE(ps.isPlaying());

    ParticleSystem& once = make(0);
    once.duration = 1.0f;
    once.looping = false;
    once.bursts = {{0.0f, 5, 1, 0.1f}};
    // Three seconds would hold three loops, but the burst fires once. Playing ends with the
    // duration, while being alive lasts as long as any particle, here 100 s.
    run(once, 3.0f);
    EXPECT_EQ(once.particleCount(), 5);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(once.isAlive()) << "its particles live on";
}

TEST_F(Particles, EmissionOffStopAndCapacityLimitWhatComesOut) {
    ParticleSystem& off = make(50);
    off.emission = false;
    run(off, 1.0f);
    EXPECT_EQ(off.particleCount(), 0);
    off.emit(7);
    EXPECT_EQ(off.particleCount(), 7) << "explicit emission still works";

    ParticleSystem& capped = make(1000);
    capped.maxParticles = 20;
    // About 1000 births are due in this second; those beyond the limit are dropped.
    run(capped, 1.0f);
    EXPECT_EQ(capped.particleCount(), 20);

    ParticleSystem& stopped = make(10);
    run(stopped, 1.0f);
    // A plain stop ends emission and lets the living particles run on, while stop(true) removes
    // them as well.
    stopped.stop();
    run(stopped, 1.0f);
    EXPECT_NEAR(stopped.particleCount(), 10, 1);
    stopped.stop(true);
    EXPECT_EQ(stopped.particleCount(), 0);
}

TEST_F(Particles, TheQualityLevelsShareScalesRatesBurstsAndCapacity) {
    // A quarter share turns the burst of 20 into 5, the rate of 40 into 10 and the limit of 100
    // into 25. The 15 particles expected stay under that limit, so the count tests burst and rate
    // alone.
    engine.service<engine::Quality>().setLevel(0);  // a quarter
    ParticleSystem& ps = make(40);
    ps.maxParticles = 100;
    ps.bursts = {{0.0f, 20, 1, 0.1f}};
    run(ps, 1.0f);
    EXPECT_NEAR(ps.particleCount(), 5 + 10, 1);
    EXPECT_EQ(ps.capacity(), 25);
}

TEST_F(Particles, LocalParticlesMoveWithTheirObjectAndWorldOnesStayWhereTheyWereEmitted) {
    ParticleSystem& local = make(0);
    ParticleSystem& world = make(0);
    world.space = engine::SimulationSpace::World;
    local.emit(1);
    world.emit(1);
    local.transform().setPosition({5, 0, 0});
    world.transform().setPosition({5, 0, 0});
    // Both emitters moved after emitting. A local particle's position is relative to its object
    // and goes through the current transform; a world particle's is already final.
    EXPECT_NEAR(local.worldPosition(local.particles()[0]).x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.worldPosition(world.particles()[0]).x, 0.0f, 1e-5f);

    // A fast world-space emitter spreads what it emits along the way it came.
    ParticleSystem& trail = make(600);
    trail.space = engine::SimulationSpace::World;
    // This step at the origin gives the next one a place to have come from. Its particles are
    // cleared so that only the births of the second step, 600 / 60 = 10, are measured.
    trail.simulate(1.0f / 60.0f);
    trail.clear();
    trail.transform().setPosition({0, 0, 10});
    trail.simulate(1.0f / 60.0f);
    ASSERT_EQ(trail.particleCount(), 10);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& p : trail.particles()) {
        lo = std::min(lo, p.position.z);
        hi = std::max(hi, p.position.z);
    }
    // Ten births spread over 10 m lie about 1 m apart, so the earliest falls below 2 and the last
    // sits at the emitter. Without the spreading all ten would be at z = 10.
    EXPECT_LT(lo, 2.0f);
    EXPECT_NEAR(hi, 10.0f, 1e-4f);
}

TEST_F(Particles, SpeedConeGravityAndDragShapeTheirFlight) {
    ParticleSystem& ps = make(0);
    ps.startSpeed = {10, 10};
    ps.coneAngle = 0.0f;
    ps.transform().setRotation(engine::math::euler(0, 90, 0));  // emits along +x
    // In world space the stored position already includes the emitter's turn, so it can be
    // compared with world axes directly.
    ps.space = engine::SimulationSpace::World;
    ps.emit(1);
    run(ps, 1.0f);
    EXPECT_NEAR(ps.particles()[0].position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(ps.particles()[0].position.y, 0.0f, 1e-3f);

    ParticleSystem& falling = make(0);
    falling.gravity = 1.0f;
    falling.space = engine::SimulationSpace::World;
    falling.emit(1);
    run(falling, 1.0f);
    // Gravity is a multiple of 9.81. The tolerance allows for stepping: at 1/60 s the fall can
    // differ from the exact 4.905 m by about 9.81 / 120 = 0.08.
    EXPECT_NEAR(falling.particles()[0].position.y, -0.5f * 9.81f, 0.1f);

    ParticleSystem& slowed = make(0);
    slowed.startSpeed = {10, 10};
    slowed.drag = 1.0f;
    slowed.emit(1);
    run(slowed, 2.0f);
    // Smooth decay at a drag of 1 leaves 10 x e^-2, about 1.35, after two seconds.
    EXPECT_LT(glm::length(slowed.particles()[0].velocity), 2.0f);

    // The cone keeps every direction within its angle of +z.
    ParticleSystem& cone = make(0);
    cone.startSpeed = {1, 1};
    cone.coneAngle = 20.0f;
    // Nothing is simulated afterwards, so these are the velocities as emitted, in the emitter's
    // own space.
    cone.emit(200);
    for (const auto& p : cone.particles())
        EXPECT_LE(engine::math::angle(p.velocity, {0, 0, 1}), 20.0f + 1e-3f);
}

TEST_F(Particles, TheSameSeedRepeatsTheSameParticles) {
    auto positions = [&](uint32_t seed) {
        ParticleSystem& ps = make(30);
        ps.seed = seed;
        // The seed has to be set before awake(), which is where it is read.
        ps.awake();  // picks the seed up as a fresh copy would
        ps.play();
        ps.startSpeed = {1, 5};
        ps.coneAngle = 40.0f;
        run(ps, 1.0f);
        std::vector<glm::vec3> out;
        for (const auto& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    // Two different emitters are compared for exact equality, so the random numbers must belong to
    // each system and not come from a shared sequence.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(Particles, QuadsFaceTheViewerAndFadeAndGrowOverALife) {
    ParticleSystem& ps = make(0);
    ps.startLifetime = {2, 2};
    ps.startSize = {1, 1};
    ps.endSize = 3.0f;
    ps.startColor = {1, 0.5f, 0.25f, 1};
    ps.endTint = {1, 1, 1, 0};
    ps.emit(1);
    run(ps, 1.0f);  // half way
    engine::RenderGeometry g;
    // The arguments are the viewer's position, then the view's right and up axes along which the
    // quad is spread.
    ps.buildQuads({0, 0, -10}, {1, 0, 0}, {0, 1, 0}, g);
    ASSERT_EQ(g.vertices.size(), 4u);
    ASSERT_EQ(g.indices.size(), 6u);
    EXPECT_NEAR(g.vertices[1].position.x - g.vertices[0].position.x, 2.0f, 1e-4f) << "size 1 -> 3, at half life 2";
    // At half life the tint is half way from opaque white to transparent white, so alpha is 1 x
    // 0.5. Green stays at 0.5 because the tint multiplies the start colour.
    EXPECT_NEAR(g.vertices[0].color.w, 0.5f, 1e-4f);
    EXPECT_NEAR(g.vertices[0].color.y, 0.5f, 1e-4f);
    EXPECT_NEAR(g.vertices[0].normal.z, -1.0f, 1e-5f) << "towards the viewer";
}

// Rain streaks: a stretched quad trails its particle across the view by speed x stretch,
// keeps its width, and stays square for motion straight along the line of sight.
TEST_F(Particles, StretchedQuadsTrailTheirMotionAcrossTheView) {
    ParticleSystem& ps = make(0);
    ps.startSize = {0.1f, 0.1f};
    ps.startSpeed = {10.0f, 10.0f};  // along the emitter's +z
    ps.coneAngle = 0.0f;
    ps.stretch = 0.1f;
    ps.emit(1);
    // Taken right after emitting, with no step run, so the particle still has its full 10 m/s
    // along +z.
    const glm::vec3 at = ps.worldPosition(ps.particles()[0]);
    const auto extent = [](const engine::RenderGeometry& g) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : g.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    engine::RenderGeometry side;  // looking along +x: the motion crosses the view
    // For a viewer looking along +x with y up, the right axis is -z, so the motion lies wholly
    // across the view.
    ps.buildQuads(at - glm::vec3(10, 0, 0), {0, 0, -1}, {0, 1, 0}, side);
    ASSERT_EQ(side.vertices.size(), 4u);
    const auto [lo, hi] = extent(side);
    EXPECT_NEAR(hi.z, at.z + 0.05f, 1e-4f) << "the head is the particle";
    // The extra 0.05 at both ends is half the particle's size, making the streak 1.1 m long in
    // all.
    EXPECT_NEAR(lo.z, at.z - 1.0f - 0.05f, 1e-4f) << "10 m/s x 0.1 s behind it";
    EXPECT_NEAR(hi.y - lo.y, 0.1f, 1e-4f) << "as wide as the particle";

    engine::RenderGeometry ahead;  // looking along +z: moving straight away from the viewer
    // Seen end on, the motion has no length across the view and so gives no direction to stretch
    // in; the quad must fall back to a plain 0.1 square.
    ps.buildQuads(at - glm::vec3(0, 0, 10), {1, 0, 0}, {0, 1, 0}, ahead);
    const auto [lo2, hi2] = extent(ahead);
    EXPECT_NEAR(hi2.x - lo2.x, 0.1f, 1e-4f);
    EXPECT_NEAR(hi2.y - lo2.y, 0.1f, 1e-4f);
}

}  // namespace
