// Every registered car template builds a complete, drivable car: wired wheels with their
// models, a centre-of-mass marker, its engine sounds, a body that rests on its four wheels and an engine that
// starts.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace {

TEST(Cars, EveryTemplateRestsOnFourWiredWheelsAndStartsItsEngine) {
    content::registerContent();
    for (const char* name :
         {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle", "Car_SUV", "Car_Supercar", "Car_Bomb"}) {
        SCOPED_TRACE(name);
        engine::Engine e;
        e.registerScene(0, {"Cars", {}});
        e.loadSceneNow(0);
        auto& floor = e.scene().createObject("Floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>(glm::vec3(40.0f, 1.0f, 40.0f)).setMaterial({"Asphalt", 0.8f, 0.0f});

        auto recipe = engine::TemplateRegistry::instance().find(name);
        ASSERT_TRUE(recipe);
        engine::LogCapture log;
        engine::SceneObject& car = e.scene().instantiate(*recipe, glm::vec3(0.0f, 0.05f, 0.0f));
        auto* c = car.getComponent<game::VX_CarControllerV3>();
        ASSERT_NE(c, nullptr);
        EXPECT_NE(car.getComponent<game::BL_PlayerHandler>(), nullptr);
        EXPECT_EQ(car.name(), name);
        ASSERT_TRUE(c->rigid);
        EXPECT_GT(c->rigid->mass(), 900.0f);
        EXPECT_TRUE(c->COM);
        for (const engine::ClipPtr& clip : {c->engineStartClip, c->engineClipOn, c->engineClipOff, c->engineClipIdle, c->hornClip})
            EXPECT_TRUE(clip && clip->frames() > 0) << "every engine sound is wired";
        EXPECT_EQ(c->allWheelColliders.size(), 4u);
        const engine::Handle<game::VX_WheelCollider> wheels[4] = {c->FrontLeftWheelCollider, c->FrontRightWheelCollider,
                                                                  c->RearLeftWheelCollider, c->RearRightWheelCollider};
        for (const auto& w : wheels) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->wheelModel);
            ASSERT_NE(w->wheelCollider(), nullptr);
        }
        // Front wheels ahead of the rear ones, left wheels on the left.
        EXPECT_GT(wheels[0]->transform().localPosition().z, wheels[2]->transform().localPosition().z);
        EXPECT_LT(wheels[0]->transform().localPosition().x, wheels[1]->transform().localPosition().x);

        c->handbrakeInput = 1.0f;  // a running engine creeps forward otherwise
        e.runSeconds(2.5f, 0.02f);
        for (const auto& w : wheels) EXPECT_TRUE(w->wheelCollider()->isGrounded());
        EXPECT_GT(car.transform().up().y, 0.99f);
        EXPECT_LT(glm::length(c->rigid->velocity()), 0.5f);  // at rest, not bouncing
        EXPECT_TRUE(c->engineRunning);
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    }
}

}  // namespace
