// Costs of the physics world:
//   BM_RaceWorldStep           one physics step of a race-sized world: the player's car on four
//                              wheels, 40 traffic bodies each with a look-ahead trigger, 20 road
//                              mesh segments that are recycled ahead, 8 ray casts per step;
//   BM_WheelCollider_Cars/N    N of our cars, 500 steps at 1/50 s (per iteration);
//   BM_RaycastVehicle_Cars/N   the same cars as Bullet raycast vehicles in a plain Bullet world;
//   BM_*Chassis_Cars/N         the same bodies without wheels, to subtract;
//   BM_TrafficStep/N           one step with N traffic bodies (each with its trigger) on a road.
// The wheel comparison uses the same chassis box, mass, inertia, attachment points, radius and
// resting height; Bullet's spring and damper are ours divided by the chassis mass.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr int kStepsPerRun = 500;
constexpr float kMass = 1500.0f;
constexpr float kRadius = 0.33f;
constexpr float kTravel = 0.3f;
constexpr float kSpring = 35000.0f;
constexpr float kDamper = 4500.0f;
const glm::vec3 kChassis(1.8f, 0.5f, 4.2f);
const glm::vec3 kCom(0.0f, -0.25f, 0.0f);  // at the chassis floor
// Tops of travel in chassis space; at rest a wheel hangs 0.15 m below.
const glm::vec3 kWheelTops[4] = {
    {-0.8f, -0.25f, 1.3f}, {0.8f, -0.25f, 1.3f}, {-0.8f, -0.25f, -1.3f}, {0.8f, -0.25f, -1.3f}};
constexpr float kRestHeight = 0.25f + 0.15f + kRadius;  // chassis centre above the road at rest

// A flat grid of quads at y = 0.
void gridMesh(float x0, float x1, float z0, float z1, int nx, int nz, std::vector<glm::vec3>& v,
              std::vector<std::uint32_t>& ix) {
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            v.push_back({x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx), 0.0f,
                         z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(nz)});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i), b = a + 1,
                       c = static_cast<std::uint32_t>((j + 1) * (nx + 1) + i), d = c + 1;
            ix.insert(ix.end(), {a, c, b, b, c, d});
        }
}

// ------------------------------------------------------------------------------ our engine

// Layers as the game sets them up: the look-ahead triggers look for cars, not for the road.
constexpr int kRoadLayer = 8, kLookAheadLayer = 9;

struct EngineWorld {
    EngineWorld() {
        engine::log::setQuiet(true);
        engine.registerScene(0, {"bench", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    engine::PhysicsWorld& world() { return scene().module<engine::PhysicsWorld>(); }
    engine::SceneObject& road(const char* name, float x0, float x1, float z0, float z1, int nx, int nz) {
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> ix;
        gridMesh(x0, x1, z0, z1, nx, nz, v, ix);
        auto& o = scene().createObject(name);
        o.setLayer(kRoadLayer);
        o.addComponent<engine::MeshCollider>(std::move(v), std::move(ix));
        return o;
    }
    engine::Engine engine;
};

engine::RigidBody& ourCar(engine::Scene& scene, const glm::vec3& at, bool wheels) {
    auto& root = scene.createObject("car");
    root.transform().setPosition(at);
    root.addComponent<engine::BoxCollider>(kChassis);
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(kMass);
    body.setCenterOfMass(kCom);
    if (!wheels) {
        body.setUseGravity(false);
        return body;
    }
    for (const glm::vec3& top : kWheelTops) {
        auto& w = scene.createObject("wheel", &root);
        w.transform().setLocalPosition(top);
        auto& wc = w.addComponent<engine::WheelCollider>();
        wc.setRadius(kRadius);
        wc.setSuspensionDistance(kTravel);
        wc.setSuspensionSpring({kSpring, kDamper, 0.5f});
    }
    return body;
}

// The figures both car benchmarks report: the chassis' final height (m, to show the cars
// drove on their wheels) and the time per car and step.
void reportCars(benchmark::State& state, int n, float height) {
    state.counters["end_height"] = height;
    state.counters["per_car_step"] =
        benchmark::Counter(static_cast<double>(n) * kStepsPerRun,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ourCars(benchmark::State& state, bool wheels) {
    const int n = static_cast<int>(state.range(0));
    EngineWorld w;
    w.road("road", -10.0f, 6.0f * static_cast<float>(n) + 10.0f, -20.0f, 1000.0f, 4, 100);
    std::vector<engine::RigidBody*> cars;
    for (int i = 0; i < n; ++i)
        cars.push_back(&ourCar(w.scene(), {6.0f * static_cast<float>(i), kRestHeight, 0.0f}, wheels));
    engine::PhysicsWorld& world = w.world();
    world.physicsStep(kStep);  // joins everything to the world
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            cars[static_cast<size_t>(i)]->transform().setPositionAndRotation(
                {6.0f * static_cast<float>(i), kRestHeight, 0.0f}, glm::quat(1, 0, 0, 0));
            cars[static_cast<size_t>(i)]->setVelocity({0, 0, 20});
            cars[static_cast<size_t>(i)]->setAngularVelocity({0, 0, 0});
        }
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerRun; ++s) world.physicsStep(kStep);
    }
    // Where the cars ended up, to show they drove on their wheels (chassis centre height, m).
    float height = 0.0f;
    for (engine::RigidBody* c : cars) height += c->transform().position().y / static_cast<float>(n);
    reportCars(state, n, height);
}

void BM_WheelCollider_Cars(benchmark::State& state) { ourCars(state, true); }
void BM_EngineChassis_Cars(benchmark::State& state) { ourCars(state, false); }

// ------------------------------------------------------------------------------ Bullet alone

struct BulletWorld {
    BulletWorld() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
    }
    ~BulletWorld() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        if (ground) world.removeRigidBody(ground.get());
    }
    void road(float x0, float x1, float z0, float z1, int nx, int nz) {
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> ix;
        gridMesh(x0, x1, z0, z1, nx, nz, v, ix);
        mesh = std::make_unique<btTriangleMesh>(true, false);
        for (const auto& p : v) mesh->findOrAddVertex(btVector3(p.x, p.y, p.z), false);
        for (size_t i = 0; i < ix.size(); i += 3)
            mesh->addTriangleIndices(static_cast<int>(ix[i]), static_cast<int>(ix[i + 1]), static_cast<int>(ix[i + 2]));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        // Bullet's vehicle ray only stands on rigid bodies: a static one (mass 0).
        ground =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, groundShape.get()));
        world.addRigidBody(ground.get());
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    btBoxShape box{btVector3(kChassis.x, kChassis.y, kChassis.z) * 0.5f};
    btCompoundShape chassis;  // the box above the centre of mass, as in our car
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
};

// Our car's principal moments about its centre of mass, so both chassis turn alike.
btVector3 ourInertia() {
    EngineWorld w;
    auto& body = ourCar(w.scene(), {0, 0, 0}, false);
    w.world().sync();
    const glm::vec3 i = body.inertiaTensor();
    return {i.x, i.y, i.z};
}

void bulletCars(benchmark::State& state, bool wheels) {
    const int n = static_cast<int>(state.range(0));
    const btVector3 inertia = ourInertia();
    BulletWorld w;
    w.road(-10.0f, 6.0f * static_cast<float>(n) + 10.0f, -20.0f, 1000.0f, 4, 100);
    w.chassis.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-kCom.x, -kCom.y, -kCom.z)), &w.box);
    w.raycaster = std::make_unique<btDefaultVehicleRaycaster>(&w.world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = kSpring / kMass;
    tuning.m_suspensionCompression = kDamper / kMass;
    tuning.m_suspensionDamping = kDamper / kMass;
    tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
    tuning.m_frictionSlip = 1.0f;
    tuning.m_maxSuspensionForce = 1e5f;
    // Without preload Bullet's spring rests where it carries a quarter of the weight: choose
    // the rest length so that the wheel then hangs 0.15 m below its top, like ours.
    const float restLength = 0.15f + 9.81f / (4.0f * tuning.m_suspensionStiffness);
    auto place = [&](int i) {
        // The body's frame is at the centre of mass, 0.25 m below the chassis centre.
        return btTransform(btQuaternion::getIdentity(),
                           btVector3(6.0f * static_cast<float>(i), kRestHeight + kCom.y, 0.0f));
    };
    for (int i = 0; i < n; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &w.chassis, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(place(i));
        body->setActivationState(DISABLE_DEACTIVATION);
        w.world.addRigidBody(body.get());
        if (wheels) {
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), w.raycaster.get());
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k) {
                const glm::vec3 top = kWheelTops[k] - kCom;
                v->addWheel(btVector3(top.x, top.y, top.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), restLength,
                            kRadius, tuning, k < 2);
            }
            w.world.addAction(v.get());
            w.vehicles.push_back(std::move(v));
        } else {
            body->setGravity(btVector3(0, 0, 0));
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        w.bodies.push_back(std::move(body));
    }
    w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            btRigidBody* b = w.bodies[static_cast<size_t>(i)].get();
            b->setWorldTransform(place(i));
            b->setInterpolationWorldTransform(place(i));
            b->setLinearVelocity(btVector3(0, 0, 20));
            b->setAngularVelocity(btVector3(0, 0, 0));
            if (wheels) w.vehicles[static_cast<size_t>(i)]->resetSuspension();
        }
        state.ResumeTiming();
        for (int s = 0; s < kStepsPerRun; ++s) w.world.stepSimulation(kStep, 0, kStep);
    }
    float height = 0.0f;
    for (auto& b : w.bodies) height += (b->getWorldTransform().getOrigin().y() - kCom.y) / static_cast<float>(n);
    reportCars(state, n, height);
}

void BM_RaycastVehicle_Cars(benchmark::State& state) { bulletCars(state, true); }
void BM_BulletChassis_Cars(benchmark::State& state) { bulletCars(state, false); }

// ------------------------------------------------------------------------------ traffic

struct Traffic {
    std::vector<engine::RigidBody*> cars;
    std::vector<engine::SceneObject*> segments;
};

// Traffic boxes driving along the road, each with a look-ahead trigger 10 m long.
void addTraffic(engine::Scene& scene, Traffic& t, int n, float roadWidth) {
    engine::physics::setLayerCollision(kRoadLayer, kLookAheadLayer, false);
    const int lanes = std::max(1, static_cast<int>(roadWidth / 4.0f) - 1);
    for (int i = 0; i < n; ++i) {
        auto& o = scene.createObject("traffic");
        o.transform().setPosition({-roadWidth * 0.5f + 4.0f * static_cast<float>(i % lanes + 1), 0.76f,
                                   15.0f * static_cast<float>(i / lanes) + 20.0f});
        o.addComponent<engine::BoxCollider>(glm::vec3(1.8f, 1.5f, 4.5f));
        auto& body = o.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        auto& look = scene.createObject("lookahead", &o);
        look.setLayer(kLookAheadLayer);
        look.transform().setLocalPosition({0, 0, 7.25f});
        look.addComponent<engine::BoxCollider>(glm::vec3(1.8f, 1.5f, 10.0f)).setTrigger(true);
        t.cars.push_back(&body);
    }
}

// Keeps the traffic moving like the game's drivers do; `wrap` returns how far to move a car
// that has left the stretch of road in use (0 to leave it).
template <class Wrap>
void drive(Traffic& t, Wrap&& wrap) {
    for (engine::RigidBody* b : t.cars) {
        glm::vec3 p = b->transform().position();
        if (const float dz = wrap(p.z); dz != 0.0f) {
            p.z += dz;
            b->transform().setPosition(p);
        }
        b->setVelocity({0, b->velocity().y, 25.0f});
    }
}

void BM_RaceWorldStep(benchmark::State& state) {
    EngineWorld w;
    Traffic t;
    for (int i = 0; i < 20; ++i) {
        auto& seg = w.road("segment", -10.0f, 10.0f, 0.0f, 50.0f, 2, 10);
        seg.transform().setPosition({0, 0, 50.0f * static_cast<float>(i) - 100.0f});
        t.segments.push_back(&seg);
    }
    addTraffic(w.scene(), t, 40, 20.0f);
    engine::RigidBody& player = ourCar(w.scene(), {0, kRestHeight, 0}, true);
    std::vector<engine::WheelCollider*> wheels;
    player.object().getComponentsInChildren(wheels);
    engine::PhysicsWorld& world = w.world();
    world.physicsStep(kStep);
    player.setVelocity({0, 0, 30});
    engine::RaycastHit hit;
    for (auto _ : state) {
        const glm::vec3 p = player.transform().position();
        // Recycling: road pieces and traffic more than 100 m behind the player go 1 km ahead.
        for (engine::SceneObject* seg : t.segments)
            if (seg->transform().position().z + 50.0f < p.z - 100.0f)
                seg->transform().translate({0, 0, 1000.0f}, engine::Space::World);
        drive(t, [&](float z) { return z < p.z - 100.0f ? 900.0f : 0.0f; });
        for (engine::WheelCollider* wc : wheels) wc->setMotorTorque(player.velocity().z < 30.0f ? 400.0f : 0.0f);
        // Eight probes, as the game's wheels, camera and AI would cast.
        for (int r = 0; r < 8; ++r)
            benchmark::DoNotOptimize(engine::physics::raycast(
                w.scene(), p + glm::vec3(-3.5f + static_cast<float>(r), 2, 0), {0, -1, 0.2f}, 30.0f, hit));
        world.physicsStep(kStep);
    }
}

void BM_TrafficStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineWorld w;
    Traffic t;
    const float width = 80.0f;
    const float length = 15.0f * static_cast<float>(n / 19 + 2) + 200.0f;
    w.road("road", -width * 0.5f, width * 0.5f, -50.0f, length + 50.0f, 8, static_cast<int>(length / 10.0f) + 10);
    addTraffic(w.scene(), t, n, width);
    engine::PhysicsWorld& world = w.world();
    world.physicsStep(kStep);
    for (auto _ : state) {
        drive(t, [&](float z) { return z > length ? -(length - 20.0f) : 0.0f; });
        world.physicsStep(kStep);
    }
    state.counters["per_body"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RaceWorldStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WheelCollider_Cars)
    ->Arg(1)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineChassis_Cars)
    ->Arg(1)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RaycastVehicle_Cars)
    ->Arg(1)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BulletChassis_Cars)
    ->Arg(1)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TrafficStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
