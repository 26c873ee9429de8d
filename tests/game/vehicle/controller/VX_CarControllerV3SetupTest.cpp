// Set-up and lifecycle: what a new car configures, the spawn announcements, the engine's
// start and stop, the stored controller choice, a one-gear car, the steering-wheel model
// and the wheel-component generation tool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/settings/Prefs.h"
#include "game/vehicle/controller/CarFixture.h"

using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

using VX_CarControllerV3Setup = CarWorld;

TEST_F(VX_CarControllerV3Setup, ANewCarConfiguresPhysicsWheelsAndItsContainer) {
    // The settings are changed before the car is made, because set-up is what copies them to the
    // engine clock and the body.
    settings().fixedTimeStep = 0.01f;
    settings().maxAngularVelocity = 4.0f;
    TestCar c = makeCar();
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 0.01f);
    EXPECT_EQ(c.car->rigid.get(), c.body);
    EXPECT_FLOAT_EQ(c.body->maxAngularVelocity(), 4.0f);
    ASSERT_EQ(c.car->allWheelColliders.size(), 4u);
    ASSERT_EQ(c.car->allWheelTransforms.size(), 4u);
    // The lists run front left, front right, rear left, rear right, so index 2 is the rear left
    // wheel.
    EXPECT_EQ(c.car->allWheelTransforms[2], c.car->RearLeftWheelTransform);
    EXPECT_EQ(c.car->FrontRightWheelCollider->wheelModel, c.car->FrontRightWheelTransform);
    EXPECT_EQ(c.wheels[0]->substepsFor(1.0f), 5);
    ASSERT_TRUE(c.car->allContactParticles);
    EXPECT_EQ(c.car->allContactParticles->parent(), c.root);
    // Gears count from zero, so 1 means second.
    EXPECT_EQ(c.car->currentGear, 1) << "enabled in second gear";
}

// The body's centre of mass is the marker's place on the car, exactly, step after step while
// the car drives and turns.
TEST_F(VX_CarControllerV3Setup, TheCentreOfMassIsTheMarkersPlaceOnTheCar) {
    TestCar c = runningCar();
    ASSERT_TRUE(c.car->COM);
    // Three different offsets, none of them zero, so a swapped or dropped axis would show.
    c.car->COM->transform().setLocalPosition({0.03f, 0.41f, -0.17f});
    // The car moves and yaws during the check, so a marker position converted through an
    // out-of-date pose would differ from the local one.
    c.body->setVelocity({2.0f, 0.0f, 15.0f});
    c.body->setAngularVelocity({0.0f, 0.7f, 0.0f});
    for (int i = 0; i < 25; ++i) {
        frames(1);
        // Compared without a tolerance, so even rounding from a trip through world space would
        // fail.
        ASSERT_EQ(c.body->centerOfMass(), glm::vec3(0.03f, 0.41f, -0.17f)) << "step " << i;
    }
}

TEST_F(VX_CarControllerV3Setup, SpawnIsAnnouncedOnEnableAndStartThenOnEveryReEnable) {
    std::vector<VX_CarControllerV3*> seen;
    // Subscribing before makeCar is needed to hear the announcement sent when the car is enabled.
    VX_CarControllerV3::OnVXPlayerSpawned.subscribe([&](VX_CarControllerV3* car) { seen.push_back(car); });
    TestCar c = makeCar();
    frames(1);
    // The same car appears twice: once from being enabled, and once from its start in the first
    // frame.
    EXPECT_EQ(seen, (std::vector<VX_CarControllerV3*>{c.car, c.car}));
    // Leaves a gear and an unfinished shift behind, to show that enabling puts the car back in
    // second.
    c.car->currentGear = 3;
    c.car->changingGear = true;
    c.car->setEnabled(false);
    c.car->setEnabled(true);
    frames(1);
    // Only one more call arrives, because start does not run again on a re-enable.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(c.car->currentGear, 1);
}

TEST_F(VX_CarControllerV3Setup, TheEngineTurnsOverForASecondThenRunsAndStopsAtOnce) {
    TestCar c = makeCar();
    EXPECT_FALSE(c.car->engineRunning);
    // The two waits, 0.9 s and then 0.2 s, fall on either side of the one-second start.
    seconds(0.9f);
    EXPECT_FALSE(c.car->engineRunning);
    EXPECT_EQ(c.car->fuelInput, 0.0f);
    seconds(0.2f);
    EXPECT_TRUE(c.car->engineRunning);
    EXPECT_EQ(c.car->fuelInput, 1.0f);

    // The same call stops a running engine and starts a stopped one. Stopping needs no frames,
    // while starting goes through the one-second delay again.
    c.car->KillOrStartEngine();
    EXPECT_FALSE(c.car->engineRunning);
    EXPECT_EQ(c.car->fuelInput, 0.0f);
    seconds(1.0f);
    // The revolutions run down gradually, so the test asks for a low figure and not exactly zero.
    EXPECT_LT(c.car->engineRPM, 100.0f) << "revolutions fall to 0 without fuel";
    c.car->KillOrStartEngine();
    seconds(1.1f);
    EXPECT_TRUE(c.car->engineRunning);

    // The first car is already running, so this setting matters for the next car made, which is
    // placed 10 units aside to keep the two apart.
    settings().runEngineAtAwake = false;
    TestCar cold = makeCar({10.0f, 0.0f, 0.0f});
    // Twice the normal start time, so a delayed start would have shown by now.
    seconds(2.0f);
    EXPECT_FALSE(cold.car->engineRunning);
}

TEST_F(VX_CarControllerV3Setup, MobileModeTakesTiltSteeringFromTheStoredChoice) {
    struct Case {
        game::VX_Settings::ControllerType type;
        int stored;
        bool before, expect;
    };
    using CT = game::VX_Settings::ControllerType;
    TestCar c = makeCar();
    // In Mobile mode a stored 0 turns tilt steering off, while 1 and 2 turn it on. Those cases
    // begin with the opposite value, so the call must really write the setting. The Custom case
    // begins with true and a stored 0, and must leave the setting alone.
    for (const Case& k : {Case{CT::Mobile, 1, false, true}, Case{CT::Mobile, 0, true, false},
                          Case{CT::Mobile, 2, false, true}, Case{CT::Custom, 0, true, true}}) {
        settings().controllerType = k.type;
        settings().useAccelerometerForSteering = k.before;
        game::Prefs(engine).setInt("ControllerType", k.stored);
        c.car->GetControllerType();
        EXPECT_EQ(settings().useAccelerometerForSteering, k.expect) << static_cast<int>(k.type) << " " << k.stored;
    }
}

TEST_F(VX_CarControllerV3Setup, AOneGearCarDrivesInFirstWithoutAShiftTable) {
    // The gear count is set in the callback so that it is in place before the car is configured.
    TestCar c = runningCar([](VX_CarControllerV3& car) { car.totalGears = 1; });
    // A car is normally enabled in second, which does not exist here, so it has to begin in first.
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_TRUE(c.car->targetSpeedForGear.empty());
    c.car->gasInput = 1.0f;
    // Full throttle takes the car through speeds where others would shift up. With an empty shift
    // table there is no entry to look up, and the gear must stay at 0.
    seconds(3.0f);
    EXPECT_EQ(c.car->currentGear, 0);
    EXPECT_GT(c.car->speed, 20.0f);
}

TEST_F(VX_CarControllerV3Setup, SteeringWheelModelTurnsFromItsRestWithTheFrontWheels) {
    engine::SceneObject* wheelModel = nullptr;
    // The model is a child of the car and is assigned in the callback, so the controller has it
    // from the beginning.
    TestCar c = makeCar({}, {1, 0, 0, 0}, [&](VX_CarControllerV3& car) {
        wheelModel = &car.scene().createObject("SteeringWheel", &car.object());
        car.SteeringWheel = wheelModel;
        car.steeringWheelRotateAround = VX_CarControllerV3::SteeringWheelRotateAround::ZAxis;
    });
    seconds(0.3f);
    // Keeps the controller from replacing the steerInput values written below.
    c.car->canControl = false;
    for (float steer : {0.5f, 0.5f, -0.25f}) {  // the same input twice: no drift from frame to frame
        c.car->steerInput = steer;
        frames(2);
        // The model turns three times as far as the front wheel, so 10 degrees at the wheel means
        // 30 at the model.
        const float expect = c.wheels[0]->steerAngle() * 3.0f;
        const glm::quat q = wheelModel->transform().localRotation();
        // Measures the angle between the two rotations, because a quaternion and its negative
        // describe the same rotation and their components could differ.
        EXPECT_NEAR(engine::math::angle(q, engine::math::angleAxis(expect, {0, 0, 1})), 0.0f, 0.5f) << steer;
    }
}

TEST_F(VX_CarControllerV3Setup, WheelGenerationSizesWheelsFromTheirModelsOrReportsMissingModels) {
    VX_CarControllerV3* bare = nullptr;
    engine::SceneObject* model = nullptr;
    // This car has a body and a controller but no wheel models, which is the case the tool has to
    // refuse.
    engine::Template recipe{"Bare", [&](engine::SceneObject& root) {
        root.addComponent<engine::RigidBody>().setMass(1500.0f);
        bare = &root.addComponent<VX_CarControllerV3>();
    }};
    scene().instantiate(recipe, {0.0f, 3.0f, 0.0f});
    {
        // The inner block limits the capture to the refused call.
        engine::LogCapture log;
        bare->CreateWheelColliders();
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("You haven't choose your Wheel Models."), std::string::npos);
        // A refusal leaves no empty container behind on the car.
        EXPECT_EQ(bare->transform().find("Wheel Colliders"), nullptr);
    }

    const char* names[4] = {"FL", "FR", "RL", "RR"};
    // The slots follow the same order as the names, so one index serves both.
    engine::Handle<engine::SceneObject>* slots[4] = {&bare->FrontLeftWheelTransform, &bare->FrontRightWheelTransform,
                                                     &bare->RearLeftWheelTransform, &bare->RearRightWheelTransform};
    // The box is 0.7 high and 0.7 long, so the wheel radius taken from it is half of that, 0.35.
    auto tyre = engine::makeBox(glm::vec3(0.2f, 0.7f, 0.7f));
    for (int i = 0; i < 4; ++i) {
        model = &scene().createObject(names[i], &bare->object());
        // Odd indices go to the right and the first two to the front: index 2, RL, lands at -0.8
        // across and -1.3 along.
        model->transform().setLocalPosition({i % 2 ? 0.8f : -0.8f, -0.3f, i < 2 ? 1.3f : -1.3f});
        model->addComponent<engine::MeshRenderer>(tyre, nullptr);
        *slots[i] = model;
    }
    // The earlier refusal does not block a second try on the same car.
    bare->CreateWheelColliders();
    ASSERT_TRUE(bare->RearRightWheelCollider);
    EXPECT_EQ(bare->RearRightWheelCollider->object().name(), "RR");
    EXPECT_EQ(bare->RearRightWheelCollider->object().parent()->name(), "Wheel Colliders");
    engine::WheelCollider* physicsWheel = bare->FrontLeftWheelCollider->wheelCollider();
    ASSERT_NE(physicsWheel, nullptr);
    EXPECT_NEAR(physicsWheel->radius(), 0.35f, 1e-4f);
    EXPECT_FLOAT_EQ(physicsWheel->suspensionDistance(), 0.2f);
    EXPECT_FLOAT_EQ(physicsWheel->suspensionSpring().spring, 40000.0f);
    EXPECT_FLOAT_EQ(physicsWheel->sidewaysFriction().asymptoteValue, 0.8f);
    // Each collider is placed where its model is, so the distance between the two is zero.
    EXPECT_NEAR(glm::length(bare->FrontLeftWheelCollider->transform().position() -
                            bare->FrontLeftWheelTransform->transform().position()),
                0.0f, 1e-4f);
}

}  // namespace
