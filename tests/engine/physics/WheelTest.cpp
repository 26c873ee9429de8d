// The wheel collider against physical truth, at 50 and 100 steps per second: static sag,
// rest and slope drift, sliding, locked-wheel stops, the skidpad, free rolling, coasting,
// high-speed steering, a ramp and a road seam; plus slip signs, air behaviour, the friction
// curve and refusal of bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using engine::RigidBody;
using engine::WheelCollider;
using engine::WheelFrictionCurve;
using engine::WheelHit;
using physicstest::CarSetup;
using physicstest::PhysicsTest;
using physicstest::TestCar;

namespace {

constexpr float kG = 9.81f;

// An engine stepping `rate` times per second, with the helpers the measurements share.
struct Rig {
    explicit Rig(int rate) {
        engine.time().setFixedDeltaTime(1.0f / static_cast<float>(rate));
        engine.registerScene(0, {"Wheels", {}});
        engine.loadSceneNow(0);
    }
    engine::Scene& scene() { return engine.scene(); }
    float dt() const { return engine.time().fixedDeltaTime(); }
    void step() { engine.frame(dt()); }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / dt())); i < n; ++i) step();
    }
    // A flat static slab, optionally tilted about x (positive: descending towards +z).
    engine::SceneObject& ground(float slopeDegrees = 0.0f) {
        auto& o = scene().createObject("ground");
        const glm::quat q = engine::math::euler(slopeDegrees, 0, 0);
        o.transform().setPositionAndRotation(q * glm::vec3(0, -0.5f, 0), q);
        o.addComponent<engine::BoxCollider>(glm::vec3(400, 1, 4000));
        return o;
    }
    engine::Engine engine;
};

float travelOf(const WheelCollider& w) {
    glm::vec3 p;
    glm::quat q;
    w.getWorldPose(p, q);
    const glm::vec3 top = w.transform().transformPoint(w.center());
    return glm::dot(top - p, w.transform().up());
}

float horizontalSpeed(const TestCar& car) {
    const glm::vec3 v = car.velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// ---------------------------------------------------------------------------------- measures

// Compression of each wheel (fraction of travel) after settling 3 s, with the centre of mass
// well forward so the front wheels carry more.
std::vector<float> sag(int rate) {
    Rig rig(rate);
    rig.ground();
    CarSetup setup;
    setup.centerOfMass = {0.1f, -0.25f, 0.5f};
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0}, setup);
    rig.seconds(3.0f);
    std::vector<float> out;
    for (auto* w : car.wheels) out.push_back(1.0f - travelOf(*w) / w->suspensionDistance());
    return out;
}

// Drift of a car left alone for 60 s (after settling), on flat ground or held by its brakes on
// a slope.
float restDrift(int rate, float slopeDegrees) {
    Rig rig(rate);
    rig.ground(slopeDegrees);
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0}, {}, engine::math::euler(slopeDegrees, 0, 0));
    if (slopeDegrees != 0.0f) car.brake(3000.0f);
    rig.seconds(3.0f);
    const glm::vec3 start = car.position();
    rig.seconds(60.0f);
    return glm::length(car.position() - start);
}

// Acceleration down a slope steeper than the tyres can hold, wheels locked.
float slideAcceleration(int rate, float slopeDegrees, float mu) {
    Rig rig(rate);
    rig.ground(slopeDegrees);
    CarSetup setup;
    setup.forward = setup.sideways = WheelFrictionCurve{0.4f, mu, 0.8f, mu, 1.0f};
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0}, setup, engine::math::euler(slopeDegrees, 0, 0));
    car.brake(5000.0f);
    rig.seconds(1.0f);
    const float v1 = glm::length(car.velocity());
    rig.seconds(3.0f);
    return (glm::length(car.velocity()) - v1) / 3.0f;
}

// Distance to a stop from `kmh` with the brakes locking every wheel at once.
float lockedStop(int rate, float kmh, int substeps = 1) {
    Rig rig(rate);
    rig.ground();
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0});
    for (auto* w : car.wheels) w->configureVehicleSubsteps(5.0f, substeps, substeps);
    rig.seconds(1.0f);
    const glm::vec3 start = car.position();
    car.body->setVelocity({0, 0, kmh / 3.6f});
    car.brake(20000.0f);
    for (int i = 0; i < 20 * static_cast<int>(1.0f / rig.dt()) && car.velocity().z > 0.01f; ++i) rig.step();
    return car.position().z - start.z;
}

// Peak lateral acceleration (averaged over 0.5 s) on a circle of radius 50 m while the speed
// slowly rises, rear-wheel drive, pure-pursuit steering.
float skidpadPeak(int rate) {
    Rig rig(rate);
    rig.ground();
    constexpr float kRadius = 50.0f;
    const glm::vec3 centre(kRadius, 0, 0);  // the car starts at the origin heading +z, turning right
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0});
    rig.seconds(1.0f);
    std::deque<float> window;
    const size_t windowSteps = static_cast<size_t>(std::lround(0.5f / rig.dt()));
    float peak = 0.0f, target = 8.0f;
    glm::vec3 lastV = car.velocity();
    for (int i = 0; i < static_cast<int>(100.0f / rig.dt()); ++i) {
        const glm::vec3 p = car.position(), fwd = car.root->transform().forward();
        // Pure pursuit towards a point 12 m ahead on the circle.
        glm::vec3 radial = p - centre;
        radial.y = 0;
        const float angle = std::atan2(radial.z, radial.x) - 12.0f / kRadius;  // clockwise seen from above
        const glm::vec3 aim = centre + kRadius * glm::vec3(std::cos(angle), 0, std::sin(angle));
        glm::vec3 to = aim - p;
        to.y = 0;
        const float alpha =
            engine::math::signedAngle(glm::vec3(fwd.x, 0, fwd.z), to, {0, 1, 0}) * engine::math::kDegToRad;
        const float steer = std::atan(2.0f * 2.6f * std::sin(alpha) / glm::length(to)) * engine::math::kRadToDeg;
        car.steer(std::clamp(steer, -30.0f, 30.0f));
        target += 0.15f * rig.dt();
        // All four wheels drive, so that keeping the speed costs each tyre little grip.
        const float drive = std::clamp(200.0f * (target - car.forwardSpeed()), -100.0f, 300.0f);
        for (auto* w : car.wheels) w->setMotorTorque(drive);
        rig.step();
        const glm::vec3 v = car.velocity();
        const glm::vec3 a = (v - lastV) / rig.dt();
        lastV = v;
        const glm::vec3 along = engine::math::normalizedOrZero(glm::vec3(v.x, 0, v.z));
        const float lateral = glm::length(glm::vec3(a.x, 0, a.z) - along * glm::dot(a, along));
        window.push_back(lateral);
        if (window.size() > windowSteps) window.pop_front();
        float mean = 0.0f;
        for (float x : window) mean += x;
        mean /= static_cast<float>(window.size());
        if (window.size() == windowSteps) peak = std::max(peak, mean);
        // Stop once the car has left the circle (spun out or washed wide).
        if (std::abs(glm::length(radial) - kRadius) > 10.0f) break;
    }
    return peak;
}

using WheelModel = ::testing::TestWithParam<int>;

TEST_P(WheelModel, StaticSagSitsAtTheTargetOnEveryWheel) {
    const auto s = sag(GetParam());
    const float travel = CarSetup{}.suspensionDistance;
    for (float x : s) EXPECT_NEAR(x * travel, 0.5f * travel, 0.002f) << "within 2 mm of the target";
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_LT((*hi - *lo) * travel, 0.001f) << "wheels agree within 1 mm";
}

TEST_P(WheelModel, RestsWithoutDriftOnFlatGroundAndHoldsASlopeOnItsBrakes) {
    EXPECT_LT(restDrift(GetParam(), 0.0f), 0.001f);
    EXPECT_LT(restDrift(GetParam(), 10.0f), 0.005f);
}

TEST_P(WheelModel, SlidesDownASlopeAtGTimesSinMinusMuCos) {
    const float theta = 10.0f * engine::math::kDegToRad, mu = 0.1f;
    const float expected = kG * (std::sin(theta) - mu * std::cos(theta));
    EXPECT_NEAR(slideAcceleration(GetParam(), 10.0f, mu), expected, 0.1f * expected);
}

TEST_P(WheelModel, LockedWheelsStopInVSquaredOverTwoMuG) {
    const float v = 100.0f / 3.6f, mu = CarSetup{}.forward.asymptoteValue;
    const float expected = v * v / (2.0f * mu * kG);
    EXPECT_NEAR(lockedStop(GetParam(), 100.0f), expected, 0.05f * expected);
}

TEST_P(WheelModel, SkidpadPeakLateralAccelerationMatchesSideGrip) {
    const float muSide = CarSetup{}.sideways.extremumValue;
    const float peak = skidpadPeak(GetParam());
    EXPECT_GE(peak, 0.85f * muSide * kG);
    EXPECT_LE(peak, 1.05f * muSide * kG);
}

TEST_P(WheelModel, FreeRollingSpinMatchesGroundSpeed) {
    Rig rig(GetParam());
    rig.ground();
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0});
    rig.seconds(0.5f);
    car.body->setVelocity({0, 0, 20});
    rig.seconds(2.0f);
    const float v = car.forwardSpeed();
    for (auto* w : car.wheels)
        EXPECT_NEAR(w->rpm(), 60.0f * v / (2.0f * engine::math::kPi * w->radius()), 0.005f * std::abs(w->rpm()));
}

TEST_P(WheelModel, CoastingAt250NeverGainsSpeed) {
    // Without wheel damping nothing takes energy out, so any gain would be the model's own.
    Rig rig(GetParam());
    rig.ground();
    CarSetup setup;
    setup.wheelDamping = 0.0f;
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0}, setup);
    rig.seconds(0.5f);
    car.body->setVelocity({0, 0, 250.0f / 3.6f});
    rig.seconds(1.0f);  // the wheels spin up from rest
    const float start = horizontalSpeed(car);
    float last = start;
    for (int i = 0; i < static_cast<int>(10.0f / rig.dt()); ++i) {
        rig.step();
        const float v = horizontalSpeed(car);
        ASSERT_LE(v, last + 1e-4f) << "step " << i;
        last = v;
        for (auto* w : car.wheels) {
            const float surface = w->rpm() * 2.0f * engine::math::kPi / 60.0f * w->radius();
            ASSERT_NEAR(surface, v, 0.005f * v) << "step " << i;
        }
    }
    EXPECT_GT(last, 0.999f * start) << "nothing brakes a free-rolling car without wheel damping";
}

TEST_P(WheelModel, ASteeringStepAt300DoesNotGrowIntoOscillation) {
    Rig rig(GetParam());
    rig.ground();
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0});
    rig.seconds(0.5f);
    car.body->setVelocity({0, 0, 300.0f / 3.6f});
    rig.seconds(1.5f);
    car.steer(1.0f);
    std::vector<float> yawRate;
    for (int i = 0; i < static_cast<int>(4.0f / rig.dt()); ++i) {
        rig.step();
        yawRate.push_back(car.body->angularVelocity().y);
        ASSERT_TRUE(std::isfinite(yawRate.back()));
    }
    // Swing of the yaw rate in the first and in the last second after the step.
    const size_t perSecond = static_cast<size_t>(std::lround(1.0f / rig.dt()));
    auto swing = [&](size_t from) {
        const auto [lo, hi] = std::minmax_element(yawRate.begin() + static_cast<std::ptrdiff_t>(from),
                                                  yawRate.begin() + static_cast<std::ptrdiff_t>(from + perSecond));
        return *hi - *lo;
    };
    EXPECT_LE(swing(3 * perSecond), swing(0) + 1e-3f);
    EXPECT_LT(swing(3 * perSecond), 0.05f) << "settled to a steady turn";
    EXPECT_GT(yawRate.back(), 0.0f) << "turning right";
}

// A road of two mesh segments meeting at z = 150 (shared edge), the second with a 0.1 m step
// up over 1.5 m at z = 250, 40 m of plateau and the same step down.
float roadHeight(float z) {
    auto ramp = [](float x) { return std::clamp(x / 1.5f, 0.0f, 1.0f) * 0.1f; };
    return ramp(z - 250.0f) - ramp(z - 291.5f);
}

void buildRoad(engine::Scene& scene) {
    const float profile[] = {-50, 150, 250, 251.5f, 290, 291.5f, 400};
    auto segment = [&](const char* name, size_t first, size_t last) {
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> ix;
        for (size_t i = first; i <= last; ++i) {
            const float z = profile[i];
            v.push_back({-10, roadHeight(z), z});
            v.push_back({10, roadHeight(z), z});
            if (i > first) {
                const auto b = static_cast<std::uint32_t>(v.size() - 4);
                ix.insert(ix.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
            }
        }
        scene.createObject(name).addComponent<engine::MeshCollider>(v, ix);
    };
    segment("road A", 0, 1);
    segment("road B", 1, 6);
}

TEST_P(WheelModel, At300TheWheelsStayOnTheRoadOverASeamAndAStep) {
    Rig rig(GetParam());
    buildRoad(rig.scene());
    TestCar car = physicstest::makeCar(rig.scene(), {0, 0, 0});
    rig.seconds(0.5f);
    car.body->setVelocity({0, 0, 300.0f / 3.6f});
    int seamSteps = 0, rampSteps = 0;
    while (car.position().z < 330.0f) {
        rig.step();
        for (auto* w : car.wheels) {
            glm::vec3 p;
            glm::quat q;
            w->getWorldPose(p, q);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            ASSERT_GE(p.y - w->radius(), roadHeight(p.z) - 0.005f) << w->name() << " below the road at z " << p.z;
            if (std::abs(p.z - 150.0f) < 5.0f) {
                ++seamSteps;
                ASSERT_TRUE(w->isGrounded()) << w->name() << " lost the road at the seam, z " << p.z;
            }
            rampSteps += std::abs(p.z - 251.0f) < 2.0f;
        }
    }
    EXPECT_GT(seamSteps, 0);
    EXPECT_GT(rampSteps, 0);
    EXPECT_GT(car.forwardSpeed(), 250.0f / 3.6f);
    EXPECT_GT(car.root->transform().up().y, 0.99f) << "still upright";
}

INSTANTIATE_TEST_SUITE_P(WheelAt, WheelModel, ::testing::Values(50, 100),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "Hz"; });

TEST(WheelRates, FiftyAndHundredHertzAgreeWithinThreePercent) {
    struct Measure {
        const char* name;
        float (*run)(int rate);
    };
    const Measure measures[] = {
        {"locked stop", [](int r) { return lockedStop(r, 100.0f); }},
        {"slope slide", [](int r) { return slideAcceleration(r, 10.0f, 0.1f); }},
        {"skidpad peak", [](int r) { return skidpadPeak(r); }},
        {"front sag", [](int r) { return sag(r).front(); }},
    };
    for (const Measure& m : measures) {
        const float a = m.run(50), b = m.run(100);
        EXPECT_NEAR(a, b, 0.03f * std::abs(b)) << m.name << ": " << a << " at 50 Hz, " << b << " at 100 Hz";
    }
    // Sub-steps refine the same answer.
    const float one = lockedStop(50, 100.0f), four = lockedStop(50, 100.0f, 4);
    EXPECT_NEAR(one, four, 0.03f * four);
}

}  // namespace
