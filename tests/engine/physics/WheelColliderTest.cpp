// The wheel collider's own contract: slip signs and sizes the game's thresholds rely on, the
// wheel in the air, the pose, sprung masses, the friction curve, and refusal of bad values.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using engine::WheelCollider;
using engine::WheelFrictionCurve;
using engine::WheelHit;
using physicstest::CarSetup;
using physicstest::PhysicsTest;
using physicstest::TestCar;

namespace {

using WheelCollider_ = PhysicsTest;

WheelHit hitOf(const WheelCollider& w) {
    WheelHit h;
    EXPECT_TRUE(w.getGroundHit(h)) << w.name();
    return h;
}

TEST_F(WheelCollider_, SlipSignsAndSizesMatchTheGamesThresholds) {
    floor(0.0f, 2000.0f);
    // Locked by the brakes while moving: forward slip +1 (anti-lock acts above 0.35).
    TestCar braking = physicstest::makeCar(scene(), {0, 0, 0});
    // Rear wheels spun by far more torque than the tyres can take: strongly negative.
    TestCar spinning = physicstest::makeCar(scene(), {10, 0, 0});
    // Sliding sideways to the right: positive sideways slip beyond the 0.25 skid threshold.
    TestCar sliding = physicstest::makeCar(scene(), {20, 0, 0});
    // Cornering well within grip: a small sideways slip, under every threshold.
    TestCar cornering = physicstest::makeCar(scene(), {40, 0, 0});
    seconds(0.5f);
    braking.body->setVelocity({0, 0, 20});
    cornering.body->setVelocity({0, 0, 10});
    seconds(1.0f);
    sliding.body->setVelocity({8, 0, 15});
    braking.brake(8000.0f);
    spinning.motor(3000.0f);
    cornering.steer(4.0f);
    steps(5);

    EXPECT_NEAR(hitOf(*braking.wheels[0]).forwardSlip, 1.0f, 0.01f);
    EXPECT_NEAR(braking.wheels[0]->rpm(), 0.0f, 1e-3f);
    EXPECT_LT(hitOf(*spinning.wheels[2]).forwardSlip, -0.5f);
    EXPECT_GT(spinning.wheels[2]->rpm(), 100.0f);
    EXPECT_NEAR(hitOf(*spinning.wheels[0]).forwardSlip, 0.0f, 0.05f) << "undriven front wheels roll";
    EXPECT_GT(hitOf(*sliding.wheels[0]).sidewaysSlip, 0.25f);
    EXPECT_LT(hitOf(*sliding.wheels[0]).sidewaysSlip, 0.6f);
    const WheelHit corner = hitOf(*cornering.wheels[0]);
    EXPECT_LT(std::abs(corner.sidewaysSlip), 0.1f);
    EXPECT_GT(std::abs(corner.sidewaysSlip), 0.0f);
    EXPECT_LT(std::abs(corner.forwardSlip), 0.05f);

    // The hit describes the ground under the wheel.
    const WheelHit h = hitOf(*cornering.wheels[3]);
    EXPECT_EQ(h.collider, scene().find("floor")->getComponent<engine::BoxCollider>());
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(h.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(h.forwardDir, h.sidewaysDir), 0.0f, 1e-4f);
    EXPECT_GT(h.force, 2000.0f);
}

TEST_F(WheelCollider_, InTheAirTheWheelHangsFreeSpinsUpAndBrakesToAStop) {
    CarSetup setup;
    setup.wheelDamping = 0.0f;
    TestCar car = physicstest::makeCar(scene(), {0, 100, 0}, setup);
    car.body->setUseGravity(false);
    WheelCollider& w = *car.wheels[2];
    w.setMotorTorque(100.0f);
    steps(50);
    WheelHit h;
    EXPECT_FALSE(w.isGrounded());
    EXPECT_FALSE(w.getGroundHit(h));
    const float inertia = 0.5f * setup.wheelMass * setup.radius * setup.radius;
    const float spin = 100.0f * 50.0f * dt() / inertia;
    EXPECT_NEAR(w.rpm(), spin * 60.0f / (2.0f * engine::math::kPi), 0.01f);
    glm::vec3 p;
    glm::quat q;
    w.getWorldPose(p, q);
    EXPECT_NEAR(glm::length(p - (w.transform().position() - w.transform().up() * setup.suspensionDistance)), 0.0f, 1e-4f)
        << "fully extended";

    // A brake slows the spin by torque / inertia and stops it, never reversing it.
    w.setMotorTorque(0.0f);
    w.setBrakeTorque(50.0f);
    steps(10);
    EXPECT_NEAR(w.rpm(), (spin - 50.0f * 10.0f * dt() / inertia) * 60.0f / (2.0f * engine::math::kPi), 0.01f);
    steps(200);
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelCollider_, PoseFollowsSuspensionSteerAndSpinAndMassesSplitByPosition) {
    floor();
    CarSetup setup;
    setup.centerOfMass = {0.0f, -0.25f, 0.65f};  // halfway from the middle to the front axle
    TestCar car = physicstest::makeCar(scene(), {0, 0, 0}, setup);
    seconds(2.0f);
    float total = 0.0f;
    for (auto* w : car.wheels) total += w->sprungMass();
    EXPECT_NEAR(total, setup.mass, 0.5f);
    EXPECT_NEAR(car.wheels[0]->sprungMass(), setup.mass * 0.75f / 2.0f, 1.0f);
    EXPECT_NEAR(car.wheels[2]->sprungMass(), setup.mass * 0.25f / 2.0f, 1.0f);

    WheelCollider& w = *car.wheels[0];
    w.setSteerAngle(30.0f);
    glm::vec3 p;
    glm::quat q;
    w.getWorldPose(p, q);
    EXPECT_NEAR(p.y, setup.radius, 0.002f) << "the wheel stands on the floor";
    const glm::vec3 fwd = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(engine::math::angle(glm::vec3(fwd.x, 0, fwd.z), {0, 0, 1}), 30.0f, 0.5f);
    EXPECT_GT(fwd.x, 0.0f) << "positive steer turns right";
    w.setSteerAngle(0.0f);
    car.body->setVelocity({0, 0, 5});
    steps(3);
    w.getWorldPose(p, q);
    // Rolling forward turns the top of the wheel forwards.
    EXPECT_GT((q * glm::vec3(0, 1, 0)).z, 0.1f);
}

TEST(WheelFrictionCurve, RisesToTheExtremumEasesToTheAsymptoteAndScalesWithStiffness) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip, value;
    };
    const Case cases[] = {{0.0f, 0.0f},  {0.2f, 0.75f}, {0.4f, 1.0f}, {-0.4f, 1.0f},
                          {0.6f, 0.75f}, {0.8f, 0.5f},  {3.0f, 0.5f}, {INFINITY, 0.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << k.slip;
    float last = 0.0f;
    for (float s = 0.0f; s <= 0.4f; s += 0.01f) {
        EXPECT_GE(c.evaluate(s), last - 1e-6f) << "rises monotonically";
        last = c.evaluate(s);
    }
    WheelFrictionCurve wet = c;
    wet.stiffness = 0.5f;
    EXPECT_NEAR(wet.evaluate(0.4f), 0.5f, 1e-6f);
    EXPECT_FALSE((WheelFrictionCurve{0.4f, -1.0f, 0.8f, 0.5f, 1.0f}.valid()));
    EXPECT_FALSE((WheelFrictionCurve{std::nanf(""), 1.0f, 0.8f, 0.5f, 1.0f}.valid()));
}

TEST_F(WheelCollider_, BadValuesAreRefusedWithOneLineEach) {
    auto& o = scene().createObject("wheel");
    auto& w = o.addComponent<WheelCollider>();
    const float nan = std::nanf("");
    engine::LogCapture log;
    EXPECT_FALSE(w.setRadius(0.0f));
    EXPECT_FALSE(w.setMass(nan));
    EXPECT_FALSE(w.setSuspensionDistance(-0.1f));
    EXPECT_FALSE(w.setSuspensionSpring({35000.0f, 4500.0f, 1.5f}));
    EXPECT_FALSE(w.setForwardFriction({0.4f, 1.0f, 0.8f, nan, 1.0f}));
    EXPECT_FALSE(w.setMotorTorque(INFINITY));
    EXPECT_FALSE(w.setBrakeTorque(-10.0f));
    EXPECT_FALSE(w.setSteerAngle(nan));
    EXPECT_FALSE(w.configureVehicleSubsteps(5.0f, 0, 1));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 9);
    EXPECT_EQ(w.radius(), 0.5f);
    EXPECT_EQ(w.brakeTorque(), 0.0f);
}

}  // namespace
