/*
 * Runs traffic vehicles in a simulated world, step by step, and checks how they see, brake,
 * signal, change lane and crash. A test loads a world, spawns vehicles into lanes and advances
 * time, then reads the vehicle's public state, its lamps and its body. A vehicle's look-ahead
 * volume measures the distance to what is in front, and the target speed and brake lamps follow
 * from that distance a step later. Requests arrive as messages: ChangeLines asks for a lane
 * change, and OnReAligned starts a new life that clears what the last one left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderQueue.h"
#include "game/controls/VX_UIDashboardDisplay.h"
#include "game/race/traffic/TrafficWorld.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace traffictest {
namespace {

using ChangingLines = BL_TrafficCar::ChangingLines;
using SignalsOn = BL_TrafficCar::SignalsOn;

// Heading in degrees about the up axis, 0 along +z. A turn to the right is positive, and a vehicle
// facing -z gives 180 with either sign.
float yawOf(const BL_TrafficCar& car) {
    return engine::math::signedAngle(engine::math::kForward, car.transform().forward(), engine::math::kUp);
}

// Signal lamps by side of the vehicle they sit on.
std::vector<engine::Light*> signalLamps(BL_TrafficCar& car, bool left) {
    std::vector<engine::Light*> out;
    for (const auto& h : car.signalLights) {
        // Measured in the vehicle's own space, so left remains left for a vehicle that faces -z.
        const float x = car.transform().inverseTransformPoint(h->transform().position()).x;
        if ((x < 0.0f) == left) out.push_back(h.get());
    }
    return out;
}

// The glow is separate from the light's intensity, so tests check both. The lamp's own object has
// to carry a MeshRenderer.
bool glowing(const engine::Light& lamp) { return lamp.object().getComponent<engine::MeshRenderer>()->enabled(); }

// Walks the tree from o down. The excepted object is recognised by address and returns before its
// children are visited, so the whole branch below it is left out.
void expectHierarchyOnLayer(const engine::SceneObject& o, int layer, const engine::SceneObject& except) {
    if (&o == &except) return;
    EXPECT_EQ(o.layer(), layer) << o.name();
    for (const engine::Transform* c : o.transform().children()) expectHierarchyOnLayer(c->object(), layer, except);
}

using TrafficCar = TrafficWorld;

// The expected sizes come from the test vehicle's body, 1.8 m wide and 4.4 m long.
TEST_F(TrafficCar, CreationSetsUpTheBodyLookAheadVolumeLayersLampsAndEngineSound) {
    load();
    BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 50.0f}, 0.0f, 1);
    step();

    engine::RigidBody* body = car.rigid.get();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->drag(), 1.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 4.0f);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 2.5f);
    using C = engine::BodyConstraints;
    // The body can slide in the ground plane and turn about the vertical axis, but can neither
    // rise nor tip over.
    EXPECT_EQ(body->constraints(), C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ);

    // The volume starts at the rear of the body and reaches three body lengths past its
    // front, half as wide again and as tall as the body.
    engine::Transform* volume = car.transform().find(BL_TrafficCar::kTriggerVolumeName);
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(car.triggerCollider);
    EXPECT_EQ(&car.triggerCollider->object(), &volume->object());
    EXPECT_TRUE(car.triggerCollider->isTrigger());
    const engine::Bounds seen = car.triggerCollider->bounds();
    const engine::Bounds bodyBounds = car.bodyCollider->bounds();
    // The volume begins at the body's rear and ends 13.2 m past its front, so it is 17.6 m long in
    // all, and it is 2.7 m wide. Both boxes are read after the same step, so the vehicle's own
    // motion cancels out.
    EXPECT_NEAR(seen.min.z, bodyBounds.min.z, 0.05f);
    EXPECT_NEAR(seen.max.z, bodyBounds.max.z + 3.0f * 4.4f, 0.05f);
    EXPECT_NEAR(seen.size().x, 1.5f * 1.8f, 0.05f);
    EXPECT_NEAR(seen.center().x, 2.0f, 1e-3f);
    EXPECT_NEAR(seen.size().y, bodyBounds.size().y, 0.05f);
    EXPECT_NEAR(seen.center().y, bodyBounds.center().y, 1e-3f);

    // The volume has a layer of its own, so the walk over the traffic layer below has to leave it
    // out.
    EXPECT_EQ(volume->object().layer(), kVolumeLayer);
    expectHierarchyOnLayer(car.object(), kTrafficLayer, volume->object());

    // Lamps are for show: they light nothing.
    std::vector<engine::Light*> lamps;
    car.object().getComponentsInChildren(lamps, true);
    // Two headlights, two brake lamps and two signal lamps on each side.
    EXPECT_EQ(lamps.size(), 8u);
    for (const engine::Light* lamp : lamps) {
        EXPECT_EQ(lamp->renderMode, engine::LightRenderMode::ForceVertex);
        EXPECT_FALSE(lamp->enabled()) << lamp->object().name();
    }

    engine::Transform* sound = car.transform().find("All Audio Sources/Engine Sound");
    ASSERT_NE(sound, nullptr);
    auto* source = sound->object().getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(car.engineSoundSource.get(), source);
    ASSERT_NE(car.engineSound, nullptr);
    EXPECT_EQ(source->clip(), car.engineSound);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(source->maxDistance(), 5.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);

    // The _maximumSpeed figure stays at 20 while maximumSpeed may land anywhere from 20 to 30, so
    // only its range can be tested.
    EXPECT_FLOAT_EQ(car._maximumSpeed, 20.0f);
    EXPECT_GE(car.maximumSpeed, 20.0f);
    EXPECT_LE(car.maximumSpeed, 30.0f);
    // 50 is the distance a vehicle holds while nothing is ahead; later tests compare against it to
    // tell whether something has been seen.
    EXPECT_FLOAT_EQ(car.distance, 50.0f);
}

// A body collider with its own centre offset, found among the children without being named:
// the volume still starts at the body's rear and runs along its middle.
TEST_F(TrafficCar, TheVolumeFollowsABodyColliderWithAnOffsetCentre) {
    load();
    engine::Template recipe{"Offset_Body", [](engine::SceneObject& root) {
                                root.addComponent<engine::RigidBody>();
                                // With no top speed the vehicle has no reason to drive off while
                                // its boxes are measured.
                                root.addComponent<BL_TrafficCar>().maximumSpeed = 0.0f;
                                engine::SceneObject& body = root.scene().createObject("Body", &root);
                                body.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
                                // The size comes first, then the centre offset. With the child 1 m
                                // up and the root at x 2, z 10, the body is centred at x 2.4, y
                                // 1.2 and z 11, spanning z 9 to 13. The volume should thus run
                                // from z 9 to 25 and be 3 m wide.
                                body.addComponent<engine::BoxCollider>(glm::vec3(2.0f, 1.0f, 4.0f),
                                                                       glm::vec3(0.4f, 0.2f, 1.0f));
                            }};
    BL_TrafficCar* car = engine.scene().instantiate(recipe, {2.0f, 0.0f, 10.0f}).getComponent<BL_TrafficCar>();
    step();
    ASSERT_TRUE(car->bodyCollider);
    ASSERT_TRUE(car->triggerCollider);
    const engine::Bounds body = car->bodyCollider->bounds();
    const engine::Bounds seen = car->triggerCollider->bounds();
    EXPECT_NEAR(body.center().x, 2.4f, 0.01f);
    EXPECT_NEAR(seen.min.z, body.min.z, 0.05f);
    EXPECT_NEAR(seen.max.z, body.max.z + 3.0f * 4.0f, 0.05f);
    EXPECT_NEAR(seen.center().x, body.center().x, 1e-3f);
    EXPECT_NEAR(seen.center().y, body.center().y, 1e-3f);
    EXPECT_NEAR(seen.size().x, 3.0f, 0.05f);
}

// Night and rain turn the lamps on, day and snow leave them off. Each pass loads a world of its
// own, as the lighting is an option of the load.
TEST_F(TrafficCar, HeadAndTailLampsFollowTheSceneLighting) {
    for (auto [light, on] : {std::pair{DayOrNight::Day, false}, std::pair{DayOrNight::Night, true},
                             std::pair{DayOrNight::Rainy, true}, std::pair{DayOrNight::Snowy, false}}) {
        SCOPED_TRACE(static_cast<int>(light));
        WorldOptions options;
        options.light = light;
        load(options);
        BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
        // Gives the lamps a second to reach their final intensity before it is compared.
        run(1.0f);
        EXPECT_EQ(car.headlightsOn, on);
        ASSERT_EQ(car.headLights.size(), 2u);
        ASSERT_EQ(car.brakeLights.size(), 2u);
        for (const auto& lamp : car.headLights) {
            EXPECT_NEAR(lamp->intensity(), on ? 1.0f : 0.0f, 1e-3f);
            EXPECT_EQ(glowing(*lamp), on);
        }
        // Nothing ahead: the brake lamps show as tail lamps at night and are dark by day.
        for (const auto& lamp : car.brakeLights) {
            // 0.3 is the tail lamp level; a braking vehicle raises the same lamps to full
            // intensity.
            EXPECT_NEAR(lamp->intensity(), on ? 0.3f : 0.0f, 1e-3f);
            EXPECT_EQ(glowing(*lamp), on);
        }
    }
}

// The wheel models turn while the camera sees them, and wait, keeping their last turn,
// while no frame is drawn or the camera looks away.
TEST_F(TrafficCar, WheelModelsTurnOnlyWhileACameraSeesThem) {
    load();
    BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 20.0f}, 0.0f, 1);
    ASSERT_FALSE(car.wheelModels.empty());
    const auto turn = [&] { return car.wheelModels.front()->transform().localRotation(); };
    // The frame is planned before the step, so the step already knows whether a camera has seen
    // the vehicle.
    const auto drawAndStep = [&] {
        engine::planFrame(engine, 320, 180, engine::Quality::preset(3));
        step();
    };
    const glm::quat resting = turn();
    // Runs without planning a frame, so no camera has seen the vehicle, although it is driving.
    run(0.5f);
    EXPECT_EQ(turn(), resting) << "nothing drawn";
    // The running angle has to have moved on, otherwise wheels at rest would prove nothing and the
    // comparison below would hold for wheels that never turn.
    ASSERT_GT(car.wheelRotation, 0.0f) << "the running angle goes on";
    for (int i = 0; i < 5; ++i) drawAndStep();
    const glm::quat seen = turn();
    EXPECT_LT(engine::math::angle(seen, engine::math::euler(car.wheelRotation, 0.0f, 0.0f)), 0.05f)
        << "turned to the running angle";
    // From here frames are drawn but the vehicle is behind the camera, so this time it is the view
    // and not the lack of drawing that holds the wheels still.
    camera()->transform().setRotation(engine::math::euler(0.0f, 180.0f, 0.0f));
    drawAndStep();
    for (int i = 0; i < 5; ++i) drawAndStep();
    EXPECT_EQ(turn(), seen) << "the camera looks away";
}

TEST_F(TrafficCar, AVehicleThirtyFiveMetresAheadHalvesTheSpeedAndLightsTheBrakesUntilForgotten) {
    load();
    BL_TrafficCar& follower = spawn("Test_Long", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    BL_TrafficCar& leader = spawn("Test_Parked", {2.0f, 0.0f, 35.0f}, 0.0f, 1);
    // The volume may need a few steps to report the first contact, so the loop waits for the
    // distance to leave its resting value, for at most five steps.
    for (int i = 0; i < 5 && follower.distance == 50.0f; ++i) step();
    ASSERT_LT(follower.distance, 50.0f) << "the volume sees the vehicle ahead";
    // Distances run from centre to centre: the vehicles stand at z 0 and z 35.
    EXPECT_NEAR(follower.distance, 35.0f, 0.05f);
    // The speed and the brakes act on the distance measured in the step before, so one more step
    // is needed.
    step();
    // Half speed at 35 m fits a straight line with the other figures in these tests: (35 - 10) /
    // 50 = 0.5, (50 - 10) / 50 = 0.8 on a clear road, and zero at the 10 m where cars stop.
    EXPECT_NEAR(follower.desiredSpeed, 0.5f * follower.maximumSpeed, 0.01f * follower.maximumSpeed);
    EXPECT_TRUE(follower.brakingOn);
    EXPECT_FLOAT_EQ(leader.distance, 50.0f) << "nothing is ahead of the leader";
    EXPECT_FALSE(leader.brakingOn);
    run(0.5f);
    for (const auto& lamp : follower.brakeLights) {
        EXPECT_GT(lamp->intensity(), 0.99f);
        EXPECT_TRUE(glowing(*lamp));
    }

    // Every 4 s the vehicle forgets what is ahead; the next physics step inside the volume
    // measures it again.
    bool forgotten = false;
    // Four seconds' worth of steps and two to spare, so the reset is met wherever in its cycle the
    // timer stands now.
    for (int i = 0; i < static_cast<int>(4.0f / kDt) + 2 && !forgotten; ++i) {
        step();
        // The reset writes exactly 50, so comparing floats for equality is intended; a vehicle 35
        // m ahead cannot measure that.
        forgotten = follower.distance == 50.0f;
    }
    EXPECT_TRUE(forgotten);
    step();
    EXPECT_LT(follower.distance, 50.0f);
    step();
    EXPECT_TRUE(follower.brakingOn) << "braking again from the step after the new measurement";
}

// Cars stop 10 m behind the vehicle ahead, centre to centre; two 12 m vehicles would overlap
// there, so a long vehicle stops short of the long one ahead and both stay whole.
TEST_F(TrafficCar, ALongVehicleStopsClearOfTheLongVehicleAhead) {
    load();
    BL_TrafficCar& follower = spawn("Test_Long", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    BL_TrafficCar& leader = spawn("Test_Long", {2.0f, 0.0f, 30.0f}, 0.0f, 1);
    // Set before the first step, so the leader does not pull away from the follower.
    leader.maximumSpeed = 0.0f;
    run(25.0f);
    const float gap = leader.transform().position().z - follower.transform().position().z;
    EXPECT_FALSE(follower.immobilized);
    EXPECT_FALSE(leader.immobilized);
    // Positions are centres and both bodies are 12 m long, so a gap between 13 m and 15 m leaves 1
    // m to 3 m of free road between them.
    EXPECT_GT(gap, 12.0f + 1.0f);
    EXPECT_LT(gap, 12.0f + 3.0f) << "it still closes up behind the vehicle ahead";
}

// The layer and the trigger flag are varied one at a time against the first case, with the block
// in the same place, so a change in behaviour has a single cause.
TEST_F(TrafficCar, OnlySolidTrafficInTheVolumeSlowsAVehicle) {
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        bool slows;
    };
    for (Case c : {Case{"a traffic body", kTrafficLayer, false, true},
                   Case{"the player's car", content::kPlayerLayer, false, false},
                   Case{"a trigger on the traffic layer", kTrafficLayer, true, false}}) {
        SCOPED_TRACE(c.what);
        load();
        BL_TrafficCar& car = spawn("Test_Long", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
        block({2.0f, 1.0f, 35.0f}, {1.8f, 1.2f, 4.4f}, c.layer, c.trigger, true);
        run(0.3f);
        if (c.slows) {
            EXPECT_LT(car.distance, 36.0f);
            EXPECT_TRUE(car.brakingOn);
            EXPECT_LT(car.desiredSpeed, 0.55f * car.maximumSpeed);
        } else {
            EXPECT_FLOAT_EQ(car.distance, 50.0f);
            EXPECT_FALSE(car.brakingOn);
            // 0.8 of the top speed is the target on a clear road, the one that belongs to the
            // resting distance of 50.
            EXPECT_NEAR(car.desiredSpeed, 0.8f * car.maximumSpeed, 1e-4f);
        }
    }
}

TEST_F(TrafficCar, AFlashedVehicleSignalsTurnsAndMovesOneLaneOver) {
    load();  // lanes at x = -2, 2, 6
    BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    step();
    // The vehicle is in the middle lane, so either side is possible. The test reads the side
    // chosen and derives the target lane and the lamps to watch from it.
    car.object().sendMessage("ChangeLines");
    ASSERT_NE(car.changingLines, ChangingLines::Straight);
    const bool right = car.changingLines == ChangingLines::Right;
    const ChangingLines manoeuvre = car.changingLines;
    const float targetX = right ? 6.0f : -2.0f;
    // The helper takes true for left, hence the negation: a move to the right needs the right-hand
    // lamps here and the left-hand ones in otherSide.
    const std::vector<engine::Light*> thisSide = signalLamps(car, !right);
    const std::vector<engine::Light*> otherSide = signalLamps(car, right);
    ASSERT_EQ(thisSide.size(), 2u);
    ASSERT_EQ(otherSide.size(), 2u);

    float brightest = 0.0f;
    float mostYaw = 0.0f;
    int frames = 0;
    for (; frames < 500 && car.changingLines != ChangingLines::Straight; ++frames) {
        // The second request comes in the middle of the manoeuvre, which has to keep its side.
        if (frames == 10) {
            car.object().sendMessage("ChangeLines");
            EXPECT_EQ(car.changingLines, manoeuvre) << "a request during a change is ignored";
        }
        step();
        // The step that ends the change may already have switched the signal off, so the checks on
        // a running change are skipped for it.
        if (car.changingLines == ChangingLines::Straight) break;
        EXPECT_EQ(car.signalsOn, right ? SignalsOn::Right : SignalsOn::Left);
        // A blinking lamp is dark for part of the time, so only its brightest moment is recorded,
        // while the lamps on the other side have to stay dark in every frame.
        for (const engine::Light* lamp : thisSide) brightest = std::max(brightest, lamp->intensity());
        for (const engine::Light* lamp : otherSide) EXPECT_EQ(lamp->intensity(), 0.0f);
        mostYaw = right ? std::max(mostYaw, yawOf(car)) : std::min(mostYaw, yawOf(car));
        // The turn is limited to 5 degrees to either side, however far the vehicle still has to
        // go.
        EXPECT_LE(std::abs(yawOf(car)), 5.0f + 1e-3f);
    }
    EXPECT_EQ(car.changingLines, ChangingLines::Straight);
    EXPECT_EQ(car.currentLine, right ? 2 : 0);
    EXPECT_EQ(car.signalsOn, SignalsOn::Off);
    // The change counts as finished a little before the lane centre, hence the wide tolerance of
    // 0.6 m.
    EXPECT_NEAR(car.transform().position().x, targetX, 0.6f);
    EXPECT_FLOAT_EQ(brightest, 1.0f) << "the signal blinks";
    EXPECT_GT(std::abs(mostYaw), 2.0f) << "the vehicle turns towards the new lane";

    // The heading is still settling when the change ends, so it is checked only after three more
    // seconds.
    run(3.0f);
    EXPECT_LT(std::abs(yawOf(car)), 0.5f) << "straight again in the new lane";
    for (const auto& lamp : car.signalLights) EXPECT_EQ(lamp->intensity(), 0.0f);
}

// The request is accepted and stays pending, but it is not carried out: lane, heading and signals
// have to hold for both directions of travel.
TEST_F(TrafficCar, InTwoWayTrafficAVehicleNeverTurnsOrChangesLaneEvenWhenFlashed) {
    WorldOptions options;
    options.mode = Mode::TwoWay;
    load(options);
    BL_TrafficCar& ahead = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    BL_TrafficCar& oncoming = spawn("Test_Car", {-2.0f, 0.0f, 200.0f}, 180.0f, 0);
    step();
    for (BL_TrafficCar* car : {&ahead, &oncoming}) {
        car->object().sendMessage("ChangeLines");
        EXPECT_NE(car->changingLines, ChangingLines::Straight) << "the request is taken";
    }
    for (int i = 0; i < 250; ++i) {
        step();
        for (BL_TrafficCar* car : {&ahead, &oncoming}) {
            EXPECT_NEAR(car->transform().position().x, car == &ahead ? 2.0f : -2.0f, 1e-3f);
            // The absolute value is needed because the oncoming vehicle's heading may come out as
            // 180 or as -180.
            EXPECT_NEAR(std::abs(yawOf(*car)), car == &ahead ? 0.0f : 180.0f, 1e-3f);
            EXPECT_EQ(car->signalsOn, SignalsOn::Off);
        }
        // Stops after the first bad step, so one fault is not reported again for each of the
        // remaining ones.
        if (HasFailure()) break;
    }
    EXPECT_NE(ahead.changingLines, ChangingLines::Straight) << "the request stays pending";
    EXPECT_EQ(ahead.currentLine, 1);
    EXPECT_EQ(oncoming.currentLine, 0);
    EXPECT_GT(ahead.transform().position().z, 50.0f);
    EXPECT_LT(oncoming.transform().position().z, 150.0f) << "oncoming traffic drives towards -z";

    // A pending request would otherwise be carried over when the vehicle is placed on the road
    // again.
    ahead.object().sendMessage("OnReAligned");
    EXPECT_EQ(ahead.changingLines, ChangingLines::Straight) << "a new life drops the request";
}

// The real player's car: its high beams make the vehicle ahead move over, and inside a
// vehicle's look-ahead volume it never slows that vehicle down.
TEST_F(TrafficCar, ThePlayersCarFlashesTrafficAheadButNeverSlowsIt) {
    load();
    engine.scene().createObject("Dashboard").addComponent<game::VX_UIDashboardDisplay>();
    // A slab 1 m thick centred at y -0.5, so its top lies at y 0, just under the player's car. It
    // reaches from z -100 to 300.
    block({2.0f, -0.5f, 100.0f}, {20.0f, 1.0f, 400.0f}, content::kRoadLayer);
    auto recipe = engine::TemplateRegistry::instance().find("Car_Hatchback");
    ASSERT_TRUE(recipe);
    engine::SceneObject& player = engine.scene().instantiate(*recipe, {2.0f, 0.05f, 30.0f});
    auto* controller = player.getComponent<game::VX_CarControllerV3>();
    ASSERT_NE(controller, nullptr);
    // The player's car is 20 m in front of this vehicle. The parked one is 52 m in front, beyond
    // the three 12 m body lengths of the look-ahead, so only the player's car could shorten the
    // distance.
    BL_TrafficCar& behind = spawn("Test_Long", {2.0f, 0.0f, 10.0f}, 0.0f, 1);
    BL_TrafficCar& ahead = spawn("Test_Parked", {2.0f, 0.0f, 62.0f}, 0.0f, 1);
    race->gameStarted = true;
    run(0.5f);
    EXPECT_FLOAT_EQ(behind.distance, 50.0f) << "the player's car is in its volume but does not count";
    EXPECT_FALSE(behind.brakingOn);
    // Nothing has moved over yet, so the change seen after the next step is due to the high beams.
    EXPECT_EQ(ahead.changingLines, ChangingLines::Straight);

    controller->highBeamHeadLightsOn = true;
    step();
    EXPECT_NE(ahead.changingLines, ChangingLines::Straight) << "flashed from 32 m behind";
    EXPECT_EQ(behind.changingLines, ChangingLines::Straight) << "the flash only reaches ahead";
}

TEST_F(TrafficCar, AChangeTowardsTheRoadEdgeIsDroppedWithoutSignalling) {
    struct Case {
        ChangingLines side;
        int lane;
        float x;
    };
    // Lanes 0 and 2 are the outer ones, so each case asks for a lane that does not exist.
    for (Case c : {Case{ChangingLines::Right, 2, 6.0f}, Case{ChangingLines::Left, 0, -2.0f}}) {
        SCOPED_TRACE(c.lane);
        load();
        BL_TrafficCar& car = spawn("Test_Car", {c.x, 0.0f, 0.0f}, 0.0f, c.lane);
        step();
        // Sets the side directly, as the ChangeLines message leaves the choice to the vehicle and
        // could pick the open side.
        car.changingLines = c.side;
        step();
        EXPECT_EQ(car.changingLines, ChangingLines::Straight);
        // Fifty steps are one second, a full blink cycle, so a signal left on would show up in at
        // least part of them.
        for (int i = 0; i < 50; ++i) {
            step();
            EXPECT_EQ(car.signalsOn, SignalsOn::Off);
            for (const auto& lamp : car.signalLights) EXPECT_EQ(lamp->intensity(), 0.0f);
        }
        EXPECT_EQ(car.currentLine, c.lane);
        EXPECT_NEAR(car.transform().position().x, c.x, 1e-3f);
        EXPECT_NEAR(yawOf(car), 0.0f, 1e-3f);
    }
}

TEST_F(TrafficCar, ContactsInTheFirstHalfSecondAfterPlacementAreIgnored) {
    load();
    // Two vehicles placed overlapping: they touch at once and are pushed apart.
    BL_TrafficCar& a = spawn("Test_Parked", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    BL_TrafficCar& b = spawn("Test_Parked", {2.0f, 0.0f, 3.5f}, 0.0f, 1);
    // Runs well past the protected half second, so the vehicles must also have come apart by the
    // time contacts count again.
    run(2.0f);
    for (BL_TrafficCar* car : {&a, &b}) {
        EXPECT_FALSE(car->immobilized);
        EXPECT_EQ(car->signalsOn, SignalsOn::Off);
    }
}

TEST_F(TrafficCar, ACrashImmobilizesTheVehicleWithBlinkingHazardLightsUntilItsNextLife) {
    load();
    BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
    // The wall is on layer 0, not the traffic layer, so the look-ahead does not slow the vehicle
    // and it hits the wall at speed.
    block({2.0f, 1.0f, 40.0f}, {3.0f, 2.0f, 1.0f}, 0);  // a wall across the lane
    for (int i = 0; i < 250 && !car.immobilized; ++i) step();
    ASSERT_TRUE(car.immobilized);
    // The protection is a clock that counts up from zero; a contact counts only once it has
    // reached half a second.
    EXPECT_GE(car.spawnProtection, 0.5f);
    EXPECT_EQ(car.signalsOn, SignalsOn::All);

    const float atCrash = car.desiredSpeed;
    EXPECT_GT(atCrash, 10.0f);
    // Hazards: all four lamps blink together, lit for half of each one-second cycle.
    std::vector<bool> lit;
    // 200 steps are four seconds, enough for several full blink cycles to be timed.
    for (int i = 0; i < 200; ++i) {
        step();
        const float first = car.signalLights.front()->intensity();
        for (const auto& lamp : car.signalLights) EXPECT_EQ(lamp->intensity(), first);
        lit.push_back(first == 1.0f);
    }
    std::vector<int> rises;
    std::vector<int> onLengths;
    // Turns the samples into edges by comparing each with the one before, so it starts at 1. A
    // fall before the first rise is skipped, since that lit phase began before the recording and
    // its length is unknown.
    for (size_t i = 1; i < lit.size(); ++i) {
        if (lit[i] && !lit[i - 1]) rises.push_back(static_cast<int>(i));
        if (!lit[i] && lit[i - 1] && !rises.empty()) onLengths.push_back(static_cast<int>(i) - rises.back());
    }
    ASSERT_GE(rises.size(), 3u);
    // A second is 50 steps. One step of slack allows for a cycle that does not end exactly on a
    // step.
    for (size_t i = 1; i < rises.size(); ++i) EXPECT_NEAR(rises[i] - rises[i - 1], 50, 1) << "a 1 s cycle";
    for (int on : onLengths) EXPECT_NEAR(on, 25, 1) << "lit for 0.5 s";

    EXPECT_LT(car.desiredSpeed, 0.1f * atCrash) << "it coasts to a stop";
    EXPECT_TRUE(car.immobilized);

    // A new life has to undo all that the crash left behind, and it restarts the protection clock
    // at zero so that contacts on placement are ignored again.
    car.object().sendMessage("OnReAligned");
    EXPECT_FALSE(car.immobilized);
    EXPECT_EQ(car.signalsOn, SignalsOn::Off);
    EXPECT_FLOAT_EQ(car.spawnProtection, 0.0f);
    EXPECT_EQ(car.rigid->velocity(), glm::vec3(0.0f));
}

// The first lane change comes a whole number of seconds (15..44) after the vehicle's first
// frame, and the next one the same kind of interval later, both drawn from the engine's
// seeded random source.
TEST_F(TrafficCar, LaneChangesComeOnWholeSecondTimersDrawnFromTheSeededRandom) {
    auto changeTimes = [this](std::uint64_t seed) {
        // Seeded before the world is loaded, so that whatever loading and spawning draw comes from
        // the same sequence in each run.
        engine.random().seed(seed);
        load();
        BL_TrafficCar& car = spawn("Test_Car", {2.0f, 0.0f, 0.0f}, 0.0f, 1);
        step();
        // Taken after the first step, because the timer runs from the vehicle's first frame.
        const double started = engine.time().time();
        std::vector<double> times;
        bool changing = false;
        // 5000 steps are 100 seconds. The two longest timers take 2 * 44 = 88 seconds, so both
        // changes fit.
        for (int i = 0; i < 5000 && times.size() < 2; ++i) {
            step();
            const bool now = car.changingLines != ChangingLines::Straight;
            // Records only the moment a change begins; without the flag each step of a long change
            // would add another time.
            if (now && !changing) times.push_back(engine.time().time() - started);
            changing = now;
        }
        return times;
    };
    std::vector<double> firsts;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const std::vector<double> times = changeTimes(seed);
        ASSERT_EQ(times.size(), 2u);
        // The second interval is measured from the start of the first change, not from its end.
        for (double interval : {times[0], times[1] - times[0]}) {
            // A change is only noticed at the end of a step, so an interval may miss the whole
            // second by one step.
            EXPECT_NEAR(interval, std::round(interval), kDt + 1e-6);
            EXPECT_GE(std::round(interval), 15.0);
            EXPECT_LE(std::round(interval), 44.0);
        }
        // The times are compared exactly: a replay with the same seed has to match step for step.
        EXPECT_EQ(changeTimes(seed), times) << "the same seed, the same timers";
        firsts.push_back(std::round(times[0]));
    }
    // std::unique drops only equal neighbours, so the values are sorted first. Two different
    // results are enough, as two seeds may well draw the same one of the 30 possible seconds.
    std::sort(firsts.begin(), firsts.end());
    EXPECT_GT(std::unique(firsts.begin(), firsts.end()) - firsts.begin(), 1) << "seeds differ";
}

}  // namespace
}  // namespace traffictest
