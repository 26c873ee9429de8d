/*
 * Checks what a run earns and what ends it: driving score, near misses, combos, the bomb, the time
 * attack clock, and the recovery of a stuck car. start() must come first, because it loads a real
 * race, waits out its start delay and fills in the pointers the other helpers use. After that
 * place(), drive(), pass() and contact() feed in position, speed, passed traffic and impacts, and
 * the results are read from the handler's fields and its events. Another start() in the same test
 * loads a fresh race and replaces those pointers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/road/BL_RoadPooling.h"
#include "game/vehicle/VX_CarControllerV3.h"

using game::BL_GamePlayHandler;
using game::BL_PlayerHandler;
using Mode = BL_GamePlayHandler::Mode;
using Side = game::BL_DynamicScoreDisplayer::Side;

namespace {

// One frame is one physics step, so rays and per-frame tallies advance together.
constexpr float kDt = 0.02f;

// A race that has started, with the car's own controller switched off so that the test
// sets the speed the scoring reads. Thresholds from the shipped properties: score from
// 80 km/h, high speed from 100 km/h, game over from a 4 m/s impact.
struct Player : ::testing::Test {
    Player() {
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        content::registerScenes(engine);
    }

    void start(Mode mode = Mode::OneWay, bool withRoad = true) {
        prefs->setInt("SelectedModeIndex", static_cast<int>(mode));
        engine::SceneRecipe recipe = content::raceScene("Race_Player", 0);
        engine.registerScene(6, recipe);
        ASSERT_TRUE(engine.loadSceneNow(6));
        race = BL_GamePlayHandler::Instance();
        // At 0.02 s a frame this is 4.1 s. The first frame spawns the car, and the remaining 4.08
        // s still cover the delay.
        engine.runFrames(205, kDt);  // the 4 s start delay
        ASSERT_TRUE(race->gameStarted);
        car = race->player->getComponent<game::VX_CarControllerV3>();
        handler = race->player->getComponent<BL_PlayerHandler>();
        body = race->player->getComponent<engine::RigidBody>();
        ASSERT_TRUE(car && handler && body);
        car->setEnabled(false);
        // The ground stays; only the scoring's knowledge of the road recycler goes.
        if (!withRoad) handler->roadPooling = {};
        // Checked in both directions: without a road recycler the recovery does nothing, so a test
        // of it needs to know that one was found.
        ASSERT_EQ(static_cast<bool>(handler->roadPooling), withRoad);
        place({0.0f, 0.6f, 100.0f});
        // Distance is measured from previousPosition, so without this line the jump to z = 100
        // would count as driven.
        handler->previousPosition = race->player->transform().position();
    }

    // Clears both velocities as well, so the car rests where it is put and carries no motion over
    // from an earlier step. The quaternion takes w first, which makes this one the identity.
    void place(glm::vec3 p) {
        race->player->transform().setPositionAndRotation(p, glm::quat(1, 0, 0, 0));
        body->setVelocity({0.0f, 0.0f, 0.0f});
        body->setAngularVelocity({0.0f, 0.0f, 0.0f});
    }

    // Fifty frames are one second of driving. The speed is only the number the scoring reads; the
    // body is not pushed, so the car does not travel at it.
    void drive(float kmh, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            car->speed = kmh;
            engine.frame(kDt);
        }
    }

    // A parked traffic vehicle alongside the car, removed again after one physics step:
    // the car has passed it.
    void pass(bool left, float kmh) {
        glm::vec3 at = car->COM->transform().position() + glm::vec3(left ? -1.2f : 1.2f, 0.0f, 0.0f);
        engine::SceneObject& traffic = engine.scene().createObject("Traffic_Test");
        traffic.setLayer(content::kTrafficCarsLayer);
        traffic.transform().setPosition(at);
        traffic.addComponent<engine::BoxCollider>(glm::vec3(0.6f, 1.0f, 1.0f));
        drive(kmh);
        traffic.setActive(false);
        drive(kmh);
        engine.destroy(traffic);
    }

    // Calls the collision handler directly, without a physics step. Only the other object and the
    // relative velocity are filled in, and the object has no collider, so physics adds no contact
    // of its own.
    void contact(int layer, float impact) {
        engine::SceneObject& other = engine.scene().createObject("Other");
        other.setLayer(layer);
        engine::Collision c;
        c.object = &other;
        c.relativeVelocity = {0.0f, 0.0f, -impact};
        handler->onCollisionEnter(c);
    }

    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    BL_GamePlayHandler* race = nullptr;
    game::VX_CarControllerV3* car = nullptr;
    BL_PlayerHandler* handler = nullptr;
    engine::RigidBody* body = nullptr;
};

struct NearMiss {
    int points;
    Side side;
};

TEST_F(Player, DrivingScoresFromTheThresholdButNearMissesNeedMore) {
    start();
    // Declared before the subscription whose callback writes to it, so it outlives that callback.
    std::vector<NearMiss> seen;
    engine::Subscription<BL_PlayerHandler*, int, Side> sub(
        BL_PlayerHandler::OnNearMiss, [&](BL_PlayerHandler*, int points, Side side) { seen.push_back({points, side}); });

    float before = handler->score;
    drive(80.0f, 10);
    // Each frame earns 80 * 0.02 * 0.05 = 0.08, so ten frames earn 0.8. The limit is inclusive for
    // driving score but exclusive for near misses, as the pass at 80 below shows.
    EXPECT_NEAR(handler->score - before, 80.0f * kDt * 0.05f * 10, 1e-3f) << "exactly at the threshold scores";
    drive(79.9f, 10);
    EXPECT_NEAR(handler->score - before, 80.0f * kDt * 0.05f * 10, 1e-3f) << "below it nothing";

    pass(true, 80.0f);
    EXPECT_EQ(handler->nearMisses, 0) << "a pass at exactly the threshold is no near miss";
    EXPECT_FALSE(handler->currentTrafficCarNameLeft) << "and the vehicle is forgotten";
    EXPECT_TRUE(seen.empty());
}

TEST_F(Player, NearMissesChainIntoCombosWithinTwoSeconds) {
    start();
    std::vector<NearMiss> seen;
    engine::Subscription<BL_PlayerHandler*, int, Side> sub(
        BL_PlayerHandler::OnNearMiss, [&](BL_PlayerHandler*, int points, Side side) { seen.push_back({points, side}); });
    // 120 * 0.02 * 0.05 = 0.12 for each frame; pass() runs two of them, so 0.24 is taken off
    // before the near-miss points are compared.
    const float drivingPerFrame = 120.0f * kDt * 0.05f;

    float before = handler->score;
    pass(true, 120.0f);
    EXPECT_NEAR(handler->score - before - 2 * drivingPerFrame, 100.0f, 1e-3f);
    before = handler->score;
    pass(false, 120.0f);
    // The second near miss of a chain is worth 400 / 3, a third more than the first. The score
    // keeps the fraction, while the event drops it and reports 133.
    EXPECT_NEAR(handler->score - before - 2 * drivingPerFrame, 400.0f / 3.0f, 1e-2f) << "133 1/3 added";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].points, 100);
    EXPECT_EQ(seen[0].side, Side::Left);
    EXPECT_EQ(seen[1].points, 133) << "the event carries whole points";
    EXPECT_EQ(seen[1].side, Side::Right);
    EXPECT_EQ(handler->combo, 2);

    // 101 frames are 2.02 s. Only the running combo falls back to zero; nearMisses and maxCombo go
    // on covering the whole run.
    drive(120.0f, 101);  // past the two-second window
    EXPECT_EQ(handler->combo, 0);
    pass(true, 120.0f);
    EXPECT_EQ(seen.back().points, 100) << "a new chain starts at one";
    EXPECT_EQ(handler->nearMisses, 3);
    EXPECT_EQ(handler->maxCombo, 2);
}

TEST_F(Player, ContactsBreakTheComboAndOnlyHardHitsOnTrafficEndTheRun) {
    struct Case {
        Mode mode;
        int layer;
        float impact;
        bool over;
        float bombHealth;
    };
    // Against traffic the limit of 4 m/s is inclusive, so 3.9 is survived and 4.0 is not. In bomb
    // mode an impact of 30 takes 15 from the bomb's health of 100 and leaves 85, without ending
    // the run. The combo is lost in all four cases, even against the rail.
    const Case cases[] = {
        {Mode::OneWay, content::kRoadLayer, 50.0f, false, 100.0f},         // a guard rail
        {Mode::OneWay, content::kTrafficCarsLayer, 3.9f, false, 100.0f},   // a brush
        {Mode::OneWay, content::kTrafficCarsLayer, 4.0f, true, 100.0f},    // at the threshold
        {Mode::Bomb, content::kTrafficCarsLayer, 30.0f, false, 85.0f},     // costs half its speed
    };
    for (const Case& c : cases) {
        // A new race for each case, since a finished run cannot be continued and the bomb's health
        // would carry over.
        start(c.mode);
        int died = 0;
        // Lives for one pass of the loop, so each case counts only its own deaths.
        engine::Subscription<BL_PlayerHandler*> sub(BL_PlayerHandler::OnPlayerDied, [&](BL_PlayerHandler*) { ++died; });
        handler->combo = 3;
        contact(c.layer, c.impact);
        EXPECT_EQ(handler->combo, 0);
        EXPECT_EQ(handler->gameOver, c.over) << c.impact;
        EXPECT_EQ(body->isKinematic(), c.over);
        EXPECT_FLOAT_EQ(handler->bombHealth, c.bombHealth);
        if (c.over) {
            EXPECT_FALSE(car->canControl);
            EXPECT_FALSE(car->engineRunning);
            // Repeats the fatal hit; OnPlayerDied must not be raised a second time.
            contact(c.layer, c.impact);
        }
        EXPECT_EQ(died, c.over ? 1 : 0) << "a run ends once";
    }
}

TEST_F(Player, TheOncomingSideStartsAtTheCentreLineInTwoWay) {
    // The centre line itself counts as the oncoming side: x = 0 adds time and x = 0.01 does not.
    // In one-way mode even x = -3 adds nothing.
    for (auto [mode, x, counts] : {std::tuple{Mode::TwoWay, 0.0f, true}, std::tuple{Mode::TwoWay, 0.01f, false},
                                   std::tuple{Mode::TwoWay, -3.0f, true}, std::tuple{Mode::OneWay, -3.0f, false}}) {
        start(mode);
        place({x, 0.6f, 100.0f});
        drive(50.0f, 5);  // half the high-speed threshold is enough
        EXPECT_EQ(handler->opposideDirectionTotal > 0.0f, counts) << x;
        // The car stays on one side for the whole drive, so the current stretch and the total must
        // agree, at zero as well.
        EXPECT_FLOAT_EQ(handler->opposideDirectionCurrent, handler->opposideDirectionTotal);
    }
}

TEST_F(Player, TheBombArmsAbove80ChargesAboveAndDrainsAtOrBelow) {
    start(Mode::Bomb);
    drive(80.0f, 5);
    EXPECT_FALSE(handler->bombTriggered);
    // Half full leaves room to see the health move both up and down.
    handler->bombHealth = 50.0f;
    drive(81.0f);
    EXPECT_TRUE(handler->bombTriggered);
    EXPECT_FLOAT_EQ(handler->bombHealth, 50.0f) << "arming costs and gives nothing";
    // One second at 81 km/h adds 5. The same time at exactly 80 then takes 10, so an armed bomb
    // drains at the limit and drains twice as fast as it charges.
    drive(81.0f, 50);
    EXPECT_NEAR(handler->bombHealth, 55.0f, 1e-3f);
    drive(80.0f, 50);
    EXPECT_NEAR(handler->bombHealth, 45.0f, 1e-3f);

    int died = 0;
    engine::Subscription<BL_PlayerHandler*> sub(BL_PlayerHandler::OnPlayerDied, [&](BL_PlayerHandler*) { ++died; });
    // At the 10 a second measured above, one frame takes 0.2, more than the 0.1 left. Reading
    // exactly 0 afterwards shows that the health does not go negative.
    handler->bombHealth = 0.1f;
    drive(30.0f, 2);
    EXPECT_FLOAT_EQ(handler->bombHealth, 0.0f);
    EXPECT_TRUE(handler->gameOver);
    EXPECT_TRUE(body->isKinematic()) << "the wreck stays where it blew up";
    EXPECT_EQ(died, 1);
}

TEST_F(Player, AStuckOrLostCarIsPutBackOnTheRoad) {
    struct Case {
        glm::vec3 at;
        float kmh;
        bool reset;
    };
    // The first case is the control: moving, and within the limits. The others are each lost in
    // one way: too slow, too far to the right or left, or too high.
    for (const Case& c : {Case{{2.0f, 0.6f, 100.0f}, 50.0f, false}, Case{{2.0f, 0.6f, 100.0f}, 4.9f, true},
                          Case{{10.5f, 0.6f, 100.0f}, 50.0f, true}, Case{{-10.5f, 0.6f, 100.0f}, 50.0f, true},
                          Case{{0.0f, 10.5f, 100.0f}, 50.0f, true}}) {
        start();
        place(c.at);
        car->speed = c.kmh;
        engine.frame(kDt);
        glm::vec3 p = race->player->transform().position();
        if (c.reset) {
            EXPECT_FLOAT_EQ(p.x, 0.0f);
            EXPECT_NEAR(p.y, 2.0f, 0.1f) << "one physics step of falling at most";
            // The car is put 10 m further on with 10 m/s forward speed. The frame that does this
            // may already move it by 10 * 0.02 = 0.2 m, hence the tolerance of 0.3.
            EXPECT_NEAR(p.z, 110.0f, 0.3f);
            EXPECT_NEAR(body->velocity().z, 10.0f, 0.5f);
            EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(p.z, 100.0f, 0.1f) << c.kmh;
        }
        EXPECT_FALSE(handler->gameOver) << "the recovery never ends the run";
    }

    start(Mode::OneWay, /*withRoad=*/false);
    place({0.0f, 0.6f, 100.0f});
    // A speed of zero would trigger the recovery if the road recycler were known.
    drive(0.0f);
    EXPECT_NEAR(race->player->transform().position().z, 100.0f, 0.1f) << "no road, no recovery";
}

TEST_F(Player, TheRecoverySpotSkipsTrafficStandingOnIt) {
    start();
    engine::SceneObject& bus = engine.scene().createObject("Traffic_Test");
    bus.setLayer(content::kTrafficCarsLayer);
    // With a length of 12 m the bus covers z = 106 to 118, which includes the usual recovery spot
    // at 110.
    bus.transform().setPosition({0.0f, 1.5f, 112.0f});
    bus.addComponent<engine::BoxCollider>(glm::vec3(2.5f, 3.0f, 12.0f));
    place({2.0f, 0.6f, 100.0f});
    car->speed = 0.0f;
    engine.frame(kDt);
    // Placed beyond the bus, a whole number of 6 m steps on from the usual spot, where no
    // traffic body stands (the race's own traffic may take spots beyond the bus too).
    const glm::vec3 p = race->player->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    // The far end of the bus plus 2.5 m of room. Of the candidates 110, 116 and 122, the last is
    // the first to satisfy this.
    EXPECT_GE(p.z, 118.0f + 2.5f);
    const float steps = (p.z - 110.0f) / 6.0f;
    // The car may already have rolled 0.2 m in this frame, or 0.033 of a step, which the tolerance
    // of 0.05 covers.
    EXPECT_NEAR(steps, std::round(steps), 0.05f);
    EXPECT_TRUE(engine::physics::overlapBox(engine.scene(), p, {1.0f, 0.8f, 2.3f}, glm::quat(1, 0, 0, 0),
                                            engine::LayerMask::of(content::kTrafficCarsLayer))
                    .empty());
    EXPECT_FALSE(handler->gameOver);
}

TEST_F(Player, TheTimeAttackClockStopsAtZeroAndEndsTheRunOnce) {
    start(Mode::TimeAttack);
    int died = 0;
    engine::Subscription<BL_PlayerHandler*> sub(BL_PlayerHandler::OnPlayerDied, [&](BL_PlayerHandler*) { ++died; });
    EXPECT_LT(handler->timeLeft, 100.0f) << "the clock runs from the start";
    // The first frame leaves 0.01 s and the run goes on. The second would pass zero, so the clock
    // is held at exactly 0 and the run ends.
    handler->timeLeft = 0.03f;
    drive(120.0f);
    EXPECT_FALSE(handler->gameOver);
    drive(120.0f);
    EXPECT_FLOAT_EQ(handler->timeLeft, 0.0f);
    EXPECT_TRUE(handler->gameOver);
    float score = handler->score;
    drive(120.0f, 10);
    EXPECT_FLOAT_EQ(handler->score, score) << "nothing counts after the end";
    EXPECT_EQ(died, 1);
}

TEST_F(Player, DistanceAndHighSpeedFollowTheCar) {
    start();
    place({0.0f, 0.6f, 100.0f});
    // The starting point is set by hand so that only the 50 m jump below is measured. Distance is
    // kept in kilometres, hence the expected 0.05.
    handler->previousPosition = {0.0f, 0.6f, 100.0f};
    handler->distance = 0.0f;
    race->player->transform().setPosition({0.0f, 0.6f, 150.0f});
    drive(100.0f, 1);
    EXPECT_NEAR(handler->distance, 0.05f, 1e-3f);
    drive(100.0f, 9);
    // Ten frames at exactly 100 km/h all count, so this limit is inclusive. Dropping to 99 clears
    // the current stretch but keeps the total.
    EXPECT_NEAR(handler->highSpeedTotal, 10 * kDt, 1e-4f);
    drive(99.0f);
    EXPECT_FLOAT_EQ(handler->highSpeedCurrent, 0.0f);
    EXPECT_NEAR(handler->highSpeedTotal, 10 * kDt, 1e-4f);
}

TEST(PlayerWithoutHud, AScoreNeedsReadOutsInTheScene) {
    engine::Engine engine;
    engine.setService(engine::SettingsStore::openInMemory());
    content::registerContent();
    // The scene holds a car with the handler and nothing else. With no read-outs to be found, the
    // handler switches itself off while the scene loads.
    engine.registerScene(0, {"Garage", {[](engine::Scene& s) { s.createObject("Car").addComponent<BL_PlayerHandler>(); }}});
    ASSERT_TRUE(engine.loadSceneNow(0));
    auto* handler = engine.scene().findObjectOfType<BL_PlayerHandler>(true);
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->enabled());
}

}  // namespace
