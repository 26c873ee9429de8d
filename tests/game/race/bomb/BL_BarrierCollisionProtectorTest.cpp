#include "game/race/bomb/BL_BarrierCollisionProtector.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicle/controller/CarFixture.h"

using game::BL_BarrierCollisionProtector;
using Side = BL_BarrierCollisionProtector::CollisionSide;

namespace {

// A car on flat ground, half inside a barrier volume at a road edge (as on the road
// segments: the volume spans 10.5..11.5 m from the centre line).
class BarrierProtector : public vehicletest::CarWorld {
protected:
    BL_BarrierCollisionProtector& barrier(Side side) {
        const float sign = side == Side::Left ? -1.0f : 1.0f;
        engine::SceneObject& o = scene().createObject(side == Side::Left ? "Left Barrier" : "Right Barrier");
        o.transform().setPosition({sign * 11.0f, 0.0f, 0.0f});
        o.addComponent<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 50.0f), glm::vec3(0.0f, 1.0f, 0.0f)).setTrigger(true);
        auto& p = o.addComponent<BL_BarrierCollisionProtector>();
        p.collisionSide = side;
        return p;
    }
    // The car at x = ±10.3 (its 1.8 m body reaches 0.3 m into the volume), moving towards
    // the barrier, turning and rolling.
    vehicletest::TestCar carAgainst(Side side, const char* tag) {
        const float sign = side == Side::Left ? -1.0f : 1.0f;
        vehicletest::TestCar c = makeCar({sign * 10.3f, 0.0f, 0.0f});
        c.root->setTag(tag);
        c.body->setVelocity({sign * 3.0f, 0.0f, 15.0f});
        c.body->setAngularVelocity({0.2f, 0.5f, 0.3f});
        return c;
    }
};

TEST_F(BarrierProtector, RemovesSidewaysMotionInOneStepAndPushesTheCarBackTowardsTheRoad) {
    for (Side side : {Side::Right, Side::Left}) {
        BL_BarrierCollisionProtector& protector = barrier(side);
        vehicletest::TestCar c = carAgainst(side, "Player");
        const float startX = c.root->transform().position().x;
        frames(1);
        EXPECT_EQ(protector.playerRigid.get(), c.body);
        EXPECT_EQ(c.body->velocity().x, 0.0f) << "in the first physics step of the contact";
        EXPECT_NEAR(c.body->velocity().z, 15.0f, 0.5f) << "forward speed is kept";
        EXPECT_EQ(c.body->angularVelocity().y, 0.0f);
        EXPECT_EQ(c.body->angularVelocity().z, 0.0f);

        frames(10);
        const float moved = c.root->transform().position().x - startX;
        // Right barrier: to the car's left (towards -x); left barrier: to its right.
        const float towardsRoad = side == Side::Right ? -1.0f : 1.0f;
        EXPECT_GT(moved * towardsRoad, 0.2f) << (side == Side::Right ? "right barrier" : "left barrier");
        EXPECT_EQ(c.body->velocity().x, 0.0f);
        engine.destroy(*c.root);
        engine.destroy(protector.object());
        frames(1);
    }
}

TEST_F(BarrierProtector, TrafficInTheVolumeIsLeftAlone) {
    BL_BarrierCollisionProtector& protector = barrier(Side::Right);
    vehicletest::TestCar c = carAgainst(Side::Right, "Untagged");
    frames(1);
    EXPECT_GT(c.body->velocity().x, 2.5f);
    EXPECT_GT(std::abs(c.body->angularVelocity().y), 0.3f);
    EXPECT_FALSE(protector.playerRigid);
}

}  // namespace
