// What the race camera, the barriers and bomb mode need from the content: camera points and
// the player tag on every car, the bomb on the bomb car, the tick clip and the explosion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/bomb/Bomb.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/bomb/BL_Bomb.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"

namespace {

// Each test gets its own engine with an empty scene loaded, so the object it makes is the only
// content there; templates and clips come from registries reached through instance(), which
// registerContent fills first.
struct RaceContent : ::testing::Test {
    RaceContent() {
        content::registerContent();
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
    }
    engine::SceneObject& make(const std::string& name, const glm::vec3& at = glm::vec3(0.0f)) {
        auto recipe = engine::TemplateRegistry::instance().find(name);
        EXPECT_TRUE(recipe) << name;
        return engine.scene().instantiate(*recipe, at);
    }
    // Shares its name with the namespace; lookup before :: skips variables, so
    // engine::TemplateRegistry above still finds the namespace.
    engine::Engine engine;
};

TEST_F(RaceContent, EveryCarHasABonnetAndAChasePointAndIsTaggedPlayerWhereTriggersMeetIt) {
    for (const char* name :
         {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle", "Car_SUV", "Car_Supercar", "Car_Bomb"}) {
        SCOPED_TRACE(name);
        engine::SceneObject& car = make(name);
        EXPECT_EQ(car.tag(), "Player");
        std::vector<engine::Collider*> colliders;
        car.getComponentsInChildren(colliders, true);
        // With no colliders the loop below would pass without checking anything.
        ASSERT_FALSE(colliders.empty());
        // The tag is read from the collider's own object, so a tag on the car's root alone would
        // fail for colliders on children.
        for (const engine::Collider* c : colliders) EXPECT_EQ(c->object().tag(), "Player") << c->object().name();

        auto* hood = car.getComponentInChildren<game::VX_HoodCamera>(true);
        auto* chase = car.getComponentInChildren<game::VX_TPSCamera>(true);
        ASSERT_NE(hood, nullptr);
        ASSERT_NE(chase, nullptr);
        // Local positions, so the limits below hold wherever the car stands; +z points ahead and
        // -z behind.
        const glm::vec3 h = hood->transform().localPosition();
        const glm::vec3 t = chase->transform().localPosition();
        EXPECT_FLOAT_EQ(h.x, 0.0f);
        EXPECT_GT(h.y, 1.0f) << "above the bonnet";
        EXPECT_GT(h.z, 0.0f) << "ahead of the car's middle";
        EXPECT_FLOAT_EQ(t.x, 0.0f);
        EXPECT_GT(t.y, h.y) << "the chase view looks down on the car";
        EXPECT_LT(t.z, -5.0f) << "from behind";

        const bool isBombCar = std::string(name) == "Car_Bomb";
        auto* bomb = car.getComponentInChildren<game::BL_Bomb>(true);
        // Checks both ways: Car_Bomb must carry the bomb and the other six must not.
        EXPECT_EQ(bomb != nullptr, isBombCar);
        if (bomb) {
            EXPECT_NE(bomb->getComponentInChildren<engine::Light>(true), nullptr) << "the bomb's lamp";
        }
    }
}

TEST_F(RaceContent, TheTickIsAShortClipAndTheExplosionBurstsAndRemovesItself) {
    auto tick = engine::ClipRegistry::instance().find(content::kBombTickClip);
    ASSERT_TRUE(tick);
    EXPECT_GT(tick->length(), 0.0f);
    EXPECT_LT(tick->length(), 0.2f) << "short enough for five ticks a second";

    engine::SceneObject& explosion = make(content::kExplosionTemplate, {0.0f, 1.0f, 30.0f});
    // The handle turns false once the object is destroyed, where the reference would dangle.
    const engine::Handle<engine::SceneObject> alive = &explosion;
    auto* burst = explosion.getComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    engine.runFrames(3, 0.02f);
    EXPECT_GT(burst->particleCount(), 20);
    // With the 0.06 s already run, this stops 0.14 s before the lifetime ends; the next 0.4 s
    // carry it to 0.26 s past the end, so removal is bracketed from both sides.
    engine.runSeconds(content::kExplosionLifetime - 0.2f, 0.02f);
    EXPECT_TRUE(alive);
    engine.runSeconds(0.4f, 0.02f);
    EXPECT_FALSE(alive) << "gone a few seconds after it went off";
}

}  // namespace
