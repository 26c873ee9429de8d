// The wheel component on a real car: set-up, drive torque, aids, friction by ground
// material, the missing-model error and the visible wheel.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderQueue.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "tests/game/vehicle/WheelTestCar.h"

using game::VX_WheelCollider;
using wheeltest::FL;
using wheeltest::FR;
using wheeltest::RL;
using wheeltest::RR;
using wheeltest::Slot;
using WheelType = game::VX_CarControllerV3::WheelType;

namespace {

// Tables in these tests are indexed by the slot itself, so the slot values must run from 0 to 3 in
// this order. The anti-lock test also relies on RR coming last.
constexpr Slot kSlots[] = {FL, FR, RL, RR};

// Tests call plainDrive first and then overwrite just the inputs they examine, so a changed torque
// can be traced to those inputs.
struct VX_WheelColliderTest : wheeltest::WheelFixture {
    // Drive state that makes the torque formula read plainly: full throttle, clutch engaged,
    // first gear with a flat curve of 1, engine running below top speed.
    void plainDrive() {
        auto& c = *controller;
        c.engineRunning = true;
        c.fuelInput = 1.0f;
        c.gasInput = 1.0f;
        c.minGasInput = 0.0f;
        c.changingGear = false;
        c.cutGas = false;
        c.clutchInput = 0.0f;
        // Must stay 0, because the curve list set below holds a single curve.
        c.currentGear = 0;
        c.direction = 1;
        c.useNOS = false;
        // Well under maxspeed, so the top-speed cut stays out unless a test raises the speed.
        c.speed = 50.0f;
        c.maxspeed = 200.0f;
        c.engineTorqueCurve = {engine::AnimationCurve::constant(0.0f, 300.0f, 1.0f)};
        c.sleepingRigid = true;  // keeps the frame step to torque, steering and brakes
    }
};

TEST_F(VX_WheelColliderTest, SetUpReshapesCurvesAndSharesOneSkidSound) {
    ground("Asphalt");
    // Both options differ from what set-up should leave behind or carry over: the stiffness of 1.5
    // must survive, while the force point of 0.1 must be replaced by 0.35.
    spawnCar({.initialStiffness = 1.5f, .forceAppPointDistance = 0.1f});
    for (Slot s : kSlots) {
        SCOPED_TRACE(s);
        const auto& w = wheel(s);
        const auto& p = physicsWheel(s);
        // The wheel mass is derived from the car's mass: 1200 / 15 = 80.
        EXPECT_FLOAT_EQ(p.mass(), 1200.0f / 15.0f);
        EXPECT_EQ(p.forwardFriction(), (engine::WheelFrictionCurve{0.2f, 2.0f, 2.0f, 2.0f, 1.5f}));
        EXPECT_EQ(p.sidewaysFriction(), (engine::WheelFrictionCurve{0.25f, 2.0f, 2.0f, 2.0f, 1.5f}));
        EXPECT_FLOAT_EQ(p.forceAppPointDistance(), 0.35f);
        // The stiffness found at set-up is kept aside because the friction step overwrites the
        // live value with that of the ground.
        EXPECT_FLOAT_EQ(w.orgForwardStiffness, 1.5f);
        EXPECT_FLOAT_EQ(w.orgSidewaysStiffness, 1.5f);
        ASSERT_TRUE(w.audioSource);
        // Comparing each wheel's source with that of the front left wheel shows that the four
        // share a single one.
        EXPECT_EQ(w.audioSource.get(), wheel(FL).audioSource.get());
        EXPECT_EQ(w.allWheelColliders.size(), 0u);  // filled once the scene has started
    }
    steps(1);
    EXPECT_EQ(wheel(RR).allWheelColliders.size(), 3u);
    int sources = 0;
    // Counts by name in the container, which would also reveal an extra source that no wheel
    // refers to.
    for (engine::Transform* t : car->transform().find(game::VX_CreateAudioSource::kContainerName)->children())
        sources += t->object().name() == VX_WheelCollider::kSkidSoundName;
    EXPECT_EQ(sources, 1);
}

TEST_F(VX_WheelColliderTest, EachDrivetrainDrivesItsWheels) {
    ground("Asphalt");
    spawnCar();
    steps(1);
    struct Case {
        WheelType type;
        float biased;
        float expected[4];
    } cases[] = {
        {WheelType::FWD, 100.0f, {2000.0f, 2000.0f, 0.0f, 0.0f}},
        {WheelType::RWD, 100.0f, {0.0f, 0.0f, 2000.0f, 2000.0f}},
        {WheelType::AWD, 100.0f, {1000.0f, 1000.0f, 1000.0f, 1000.0f}},
        {WheelType::BIASED, 25.0f, {1500.0f, 1500.0f, 500.0f, 500.0f}},
    };
    for (const Case& c : cases) {
        // A drivetrain leaves its undriven wheels' torque untouched, so without this reset the
        // torque from the previous case would remain and the expected zeros would fail.
        for (Slot s : kSlots) physicsWheel(s).setMotorTorque(0.0f);
        // Applied again for each case, so nothing left from the previous one enters the torque.
        // The case's own values must follow it, as below.
        plainDrive();
        controller->engineTorque = 2000.0f;
        controller->_wheelTypeChoise = c.type;
        controller->biasedWheelTorque = c.biased;
        // Updates the wheels directly instead of stepping the engine, so the inputs set above are
        // read before a frame can alter them.
        for (Slot s : kSlots) wheel(s).update();
        for (Slot s : kSlots) {
            SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " wheel " << s);
            // With a bias of 25 the rear wheels get 2000 x 0.25 = 500 each and the front wheels
            // 1500.
            EXPECT_FLOAT_EQ(physicsWheel(s).motorTorque(), c.expected[s]);
        }
    }
}

TEST_F(VX_WheelColliderTest, MotorTorqueFollowsInputsCurveAndIsCutAboveTopSpeed) {
    ground("Asphalt");
    spawnCar();
    steps(1);
    auto& w = wheel(RL);
    plainDrive();
    controller->gasInput = 0.5f;
    controller->clutchInput = 0.2f;
    controller->engineTorqueCurve = {engine::AnimationCurve::constant(0.0f, 300.0f, 0.8f)};
    w.ApplyMotorTorque(1000.0f);
    // The factors are the curve value 0.8, the throttle 0.5 and the clutch share 1 - 0.2 = 0.8,
    // which give 320.
    EXPECT_FLOAT_EQ(physicsWheel(RL).motorTorque(), 1000.0f * 0.8f * 0.5f * 0.8f);

    // In reverse the brake pedal is the throttle and the wheel drives backwards.
    controller->direction = -1;
    // The throttle stays at 0.5, so using the wrong pedal would give -320 instead of the expected
    // -160.
    controller->brakeInput = 0.25f;
    w.ApplyMotorTorque(1000.0f);
    EXPECT_FLOAT_EQ(physicsWheel(RL).motorTorque(), -1000.0f * 0.8f * 0.25f * 0.8f);

    controller->direction = 1;
    // Just over the maxspeed of 200. The wheel still holds -160 from the reverse case, so the cut
    // has to write a zero and not merely skip the update.
    controller->speed = 201.0f;
    w.ApplyMotorTorque(1000.0f);
    EXPECT_FLOAT_EQ(physicsWheel(RL).motorTorque(), 0.0f);

    // Back under top speed, so the stopped engine is the only reason left for a zero torque.
    controller->speed = 50.0f;
    controller->engineRunning = false;
    w.ApplyMotorTorque(1000.0f);
    EXPECT_FLOAT_EQ(physicsWheel(RL).motorTorque(), 0.0f);
}

TEST_F(VX_WheelColliderTest, TractionControlStaysOutBelowHundredRpm) {
    ground("Asphalt");
    spawnCar();
    seconds(0.5f);
    plainDrive();
    controller->TCS = true;
    // Set beforehand so that the call has to clear the flag, not just leave it alone.
    controller->TCSAct = true;
    // The precondition of the test: the settled car's wheel must turn slower than the speed at
    // which the aid starts to judge slip.
    ASSERT_LT(std::abs(physicsWheel(RL).rpm()), 100.0f);
    wheel(RL).ApplyMotorTorque(1000.0f);
    EXPECT_FALSE(controller->TCSAct);
    EXPECT_FLOAT_EQ(physicsWheel(RL).motorTorque(), 1000.0f);
}

TEST_F(VX_WheelColliderTest, AntiLockKeepsWheelsTurningUnderFullBrake) {
    ground("Asphalt");
    spawnCar();
    seconds(0.5f);
    body->setVelocity({0.0f, 0.0f, 25.0f});
    controller->ABS = true;
    controller->canControl = false;
    bool released = false;
    // Ends after 50 steps or once the car has slowed to 5, so the checks are made while it is
    // still moving quickly.
    for (int i = 0; i < 50 && body->velocity().z > 5.0f; ++i) {
        for (Slot s : kSlots) wheel(s).ApplyBrakeTorque(50000.0f);
        released = released || controller->ABSAct;
        // Each brake call rewrites this shared flag, so after the loop over the slots it describes
        // RR, the last wheel braked. That is why the torque is read from RR.
        if (controller->ABSAct) {
            EXPECT_FLOAT_EQ(physicsWheel(RR).brakeTorque(), 0.0f);
        }
        steps(1);
    }
    // Without this, the check inside the loop could pass without ever having run.
    EXPECT_TRUE(released);
    // A zero brake never counts as locking.
    wheel(FL).ApplyBrakeTorque(0.0f);
    EXPECT_FALSE(controller->ABSAct);
    // With the handbrake pulled the aid is off and the brake goes through.
    controller->handbrakeInput = 1.0f;
    // The same torque that could be released above must now arrive in full.
    wheel(RL).ApplyBrakeTorque(50000.0f);
    EXPECT_FLOAT_EQ(physicsWheel(RL).brakeTorque(), 50000.0f);
}

TEST_F(VX_WheelColliderTest, FrictionFollowsTheGroundMaterialUnderEachWheel) {
    // Left wheels on grass, right wheels on asphalt.
    ground("Grass", -50.0f, 0.0f);
    // The two strips meet at x = 0, under the middle of the car, so wheels on one axle stand on
    // different materials.
    ground("Asphalt", 0.0f, 50.0f);
    spawnCar({.initialStiffness = 1.5f});
    seconds(0.5f);
    wheel(RL).tractionHelpedSidewaysStiffness = 0.5f;  // rear wheels: the traction helper leaves them be
    // Friction is worked out during a step, so the helper value set above shows only after this
    // one.
    steps(1);
    // The ground's stiffness replaces the 1.5 from set-up and is not multiplied by it: grass gives
    // 0.6, not 0.9. Sideways, the helper value then scales it, so RL expects 0.55 x 0.5 = 0.275.
    struct Case {
        Slot slot;
        float forward, sideways, damp;
    } cases[] = {
        {FL, 0.6f, 0.55f, 10.0f},
        {RL, 0.6f, 0.55f * 0.5f, 10.0f},
        {FR, 1.0f, 1.0f, 1.0f},
        {RR, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_FLOAT_EQ(physicsWheel(c.slot).forwardFriction().stiffness, c.forward);
        // Sideways stiffness is compared on the rear wheels only, because the traction helper may
        // change it on the front ones.
        if (c.slot == RL || c.slot == RR) {
            EXPECT_FLOAT_EQ(physicsWheel(c.slot).sidewaysFriction().stiffness, c.sideways);
        }
        EXPECT_FLOAT_EQ(physicsWheel(c.slot).wheelDampingRate(), c.damp);
        // The curve's shape stays as set up.
        EXPECT_FLOAT_EQ(physicsWheel(c.slot).forwardFriction().extremumSlip, 0.2f);
    }
}

TEST_F(VX_WheelColliderTest, UnlistedSurfaceAndAirUseSetUpStiffnessWithFirstEntryDamping) {
    ground("Ice");
    spawnCar({.initialStiffness = 1.5f});
    seconds(0.5f);
    // Makes sure the fallback comes from the unlisted material and not from the wheel being in the
    // air, which is tested separately below.
    ASSERT_TRUE(physicsWheel(RR).isGrounded());
    EXPECT_FLOAT_EQ(physicsWheel(RR).forwardFriction().stiffness, 1.5f);
    EXPECT_FLOAT_EQ(physicsWheel(RR).sidewaysFriction().stiffness, 1.5f);
    EXPECT_FLOAT_EQ(physicsWheel(RR).wheelDampingRate(), 1.0f);  // Asphalt, entry 0

    // Lifted off the ground: the same fallback.
    body->setKinematic(true);
    // The body was made kinematic first, so it stays at this height instead of falling back during
    // the steps.
    car->transform().setPosition({0.0f, 5.0f, 0.0f});
    steps(2);
    ASSERT_FALSE(physicsWheel(RR).isGrounded());
    EXPECT_FLOAT_EQ(physicsWheel(RR).forwardFriction().stiffness, 1.5f);
    EXPECT_FLOAT_EQ(physicsWheel(RR).wheelDampingRate(), 1.0f);
}

TEST_F(VX_WheelColliderTest, MissingModelDisablesOnlyThatWheelWithOneErrorLine) {
    ground("Asphalt");
    // Starts before the car is spawned, so an error logged during set-up is counted too.
    engine::LogCapture log;
    spawnCar({.frontLeftModel = false});
    body->setVelocity({0.0f, 0.0f, 3.0f});  // awake, so the wheels align
    steps(10);
    const std::string expected = "FrontLeft wheel of the Wheel Test Car is missing wheel model. This wheel is disabled";
    int count = 0;
    // Compares whole lines. Over ten steps, a wheel that kept reporting would push the count above
    // one.
    for (const std::string& e : log.errors()) count += e == expected;
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(wheel(FL).enabled());
    EXPECT_TRUE(wheel(FR).enabled());
    EXPECT_TRUE(wheel(RR).enabled());
}

TEST_F(VX_WheelColliderTest, WheelModelFollowsThePhysicsWheelPose) {
    ground("Asphalt");
    spawnCar();
    seconds(0.5f);
    body->setVelocity({0.0f, 0.0f, 8.0f});
    controller->canControl = false;
    for (int i = 0; i < 20; ++i) {
        // Set anew before each step because the heading correction changes as the car turns.
        controller->steerInput = 0.5f - controller->verticalAngle;  // cancels the heading correction
        steps(1);
    }
    // With the wheels nearly straight, the axle check below would pass even if the model ignored
    // steering.
    ASSERT_GT(std::abs(physicsWheel(FL).steerAngle()), 5.0f);
    for (Slot s : kSlots) {
        SCOPED_TRACE(s);
        glm::vec3 pos;
        glm::quat rot;
        physicsWheel(s).getWorldPose(pos, rot);
        const engine::Transform& model = (s == FL   ? controller->FrontLeftWheelTransform
                                          : s == FR ? controller->FrontRightWheelTransform
                                          : s == RL ? controller->RearLeftWheelTransform
                                                    : controller->RearRightWheelTransform)
                                             ->transform();
        EXPECT_LT(glm::length(model.position() - pos), 1e-3f);
        // The axle (model's x axis) turns with the steer angle (as it was when the model was
        // placed, one steering update ago; it changes little from frame to frame).
        const glm::vec3 axle = model.right();
        // Builds the expected axle by turning the wheel's right direction about its own up
        // direction by the steer angle, independently of the model's rotation.
        const glm::quat steer = engine::math::angleAxis(physicsWheel(s).steerAngle(), wheel(s).transform().up());
        const glm::vec3 expectedAxle = steer * wheel(s).transform().right();
        // A dot product of 0.998 allows about 3.6 degrees between the axles, which covers the
        // one-update lag.
        EXPECT_GT(glm::dot(axle, expectedAxle), 0.998f);
    }
    EXPECT_NE(wheel(RR).wheelRotation, 0.0f);  // rolling forward spins the model
}

// A wheel model drawn by a renderer of its own is placed only while a camera sees it; the
// spin angle runs on either way.
TEST_F(VX_WheelColliderTest, ADrawnWheelModelIsPlacedOnlyWhileACameraSeesIt) {
    ground("Asphalt");
    spawnCar();
    engine::SceneObject& model = *controller->FrontLeftWheelTransform;
    // Giving the model its own renderer is what makes its placement depend on being seen; the
    // other tests leave the renderer out.
    model.addComponent<engine::MeshRenderer>(engine::makeBox(glm::vec3(0.6f)), engine::makeMaterial({1, 1, 1, 1}));
    const glm::vec3 authored = model.transform().localPosition();
    body->setVelocity({0.0f, 0.0f, 8.0f});
    steps(10);
    // An exact comparison is right here, since a model that is not placed keeps the very position
    // read above.
    EXPECT_EQ(model.transform().localPosition(), authored) << "nothing drawn";
    EXPECT_NE(wheel(FL).wheelRotation, 0.0f);

    engine::SceneObject& eye = engine.scene().createObject("Camera");
    eye.addComponent<engine::Camera>();
    // Two units up and ten behind the car along its direction of travel.
    eye.transform().setPosition(body->transform().position() + glm::vec3(0.0f, 2.0f, -10.0f));
    for (int i = 0; i < 3; ++i) {
        // Planned before each step, so the wheel update that follows can find the model seen by
        // the camera.
        engine::planFrame(engine, 320, 180, engine::Quality::preset(3));
        steps(1);
    }
    glm::vec3 pos;
    glm::quat rot;
    physicsWheel(FL).getWorldPose(pos, rot);
    EXPECT_LT(glm::length(model.transform().position() - pos), 1e-3f) << "seen: on the physics wheel";
}

TEST_F(VX_WheelColliderTest, CamberTiltsTheWheelOutwardsBySide) {
    ground("Asphalt");
    spawnCar();
    // The same camber goes on the four wheels, so the opposite signs below can come only from the
    // side each is on.
    for (Slot s : kSlots) wheel(s).camber = 5.0f;
    body->setVelocity({0.0f, 0.0f, 3.0f});
    steps(2);
    // Taking the difference from 0 yields a signed angle, so a tilt stored as 355 degrees reads as
    // -5.
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, wheel(FL).transform().localEulerAngles().z), -5.0f, 1e-3f);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, wheel(FR).transform().localEulerAngles().z), 5.0f, 1e-3f);
}

// Once the tilt is right the wheel is not checked again each frame, but a new camber, or the
// wheel turned back by something else, is still noticed.
TEST_F(VX_WheelColliderTest, CamberFollowsChangesAfterItHasSettled) {
    ground("Asphalt");
    spawnCar();
    for (Slot s : kSlots) wheel(s).camber = 5.0f;
    body->setVelocity({0.0f, 0.0f, 3.0f});
    steps(3);
    // A left wheel tilts by the negated camber, so -3 must show as +3.
    wheel(FL).camber = -3.0f;
    // Resets the rotation to identity while the camber stays 5, so the wheel has to notice the
    // changed rotation itself.
    wheel(FR).transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    steps(2);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, wheel(FL).transform().localEulerAngles().z), 3.0f, 1e-3f);
    EXPECT_NEAR(engine::math::deltaAngle(0.0f, wheel(FR).transform().localEulerAngles().z), 5.0f, 1e-3f);
}

}  // namespace
