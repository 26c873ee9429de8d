// The standard lamp set, exhaust and shadow on a test car: what is built where (where the
// layout puts it, the left-hand lamps mirroring the right), that the controller lists the
// lamps, and that they light, glow, blink and smoke with the car.
#include <gtest/gtest.h>

#include <string>

#include "content/cars/CarLamps.h"
#include "engine/core/Math.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "game/race/effects/BL_HeadlightProjector.h"
#include "game/race/effects/BL_LensFlare.h"
#include "game/race/effects/BL_ShadowRotConst.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/effects/VX_Exhaust.h"
#include "game/vehicle/lights/VX_Light.h"
#include "game/vehicle/lights/VX_LightEmission.h"

using content::cars::LampLayout;
using content::cars::CarLampSet;
using game::VX_CarControllerV3;
using LampType = game::VX_Light::LightType;

namespace {

// Nothing in lamps or car is usable until build() has run, so each test calls it first. The layout
// is a plain member, read only when the lamps are added.
class CarLamps : public vehicletest::CarWorld {
protected:
    // The lamps are added inside the callback because that is where the controller, and through it
    // the car's object, can be reached. By the time runningCar returns, lamps holds pointers to
    // the objects that were built.
    void build() {
        car = runningCar([this](VX_CarControllerV3& c) { lamps = content::cars::addCarLamps(c.object(), layout); });
    }
    static float intensity(const engine::SceneObject* lamp) { return lamp->getComponent<engine::Light>()->intensity(); }
    // May be null when the lamp has no glowing material: the first test checks for that, and the
    // second reads the colour straight away.
    static const engine::Material* glass(const engine::SceneObject* lamp) {
        return lamp->getComponent<game::VX_LightEmission>()->glowingMaterial();
    }
    // Gives null when the transform finds nothing by that name, so a test can assert on it before
    // using the child.
    static const engine::SceneObject* childNamed(const engine::SceneObject* o, const char* name) {
        const engine::Transform* t = o->transform().find(name);
        return t ? &t->object() : nullptr;
    }

    // A body 4.2 m long whose lamps sit between 0.2 m and 0.7 m above the ground.
    static constexpr float kBottom = 0.2f, kTop = 0.7f;
    // Only right-hand positions are given, all with a positive x. The lamp heights run from 0.45 m
    // to 0.6 m, inside kBottom and kTop, and the z values of 2.1 and -2.1 are the two ends of the
    // 4.2 m body. The exhaust at -2.15 stands 5 cm beyond the rear end, which the test's "behind
    // the body" check depends on.
    static LampLayout testLayout() {
        LampLayout l;
        l.headlight = {{0.6f, 0.5f, 2.1f}, {0.3f, 0.1f, 0.04f}};
        l.brakeLight = {{0.6f, 0.55f, -2.1f}, {0.3f, 0.1f, 0.04f}};
        l.reverseLight = {{0.3f, 0.45f, -2.1f}, {0.12f, 0.08f, 0.04f}};
        l.frontIndicator = {{0.84f, 0.45f, 2.1f}, {0.08f, 0.06f, 0.04f}};
        l.rearIndicator = {{0.84f, 0.6f, -2.1f}, {0.08f, 0.06f, 0.04f}};
        l.exhaust = {0.5f, 0.3f, -2.15f};
        l.shadow = {2.1f, 4.6f};
        return l;
    }
    LampLayout layout = testLayout();
    CarLampSet lamps;
    vehicletest::TestCar car;
};

TEST_F(CarLamps, EveryLampSitsOnItsCornerOfTheBodyAndTheControllerListsIt) {
    build();
    const VX_CarControllerV3& c = *car.car;
    // The counts are asserted, not just expected, because the checks below index into these lists.
    ASSERT_EQ(lamps.headlights.size(), 2u);
    ASSERT_EQ(lamps.brakeLights.size(), 2u);
    ASSERT_EQ(lamps.reverseLights.size(), 2u);
    ASSERT_EQ(lamps.indicators.size(), 4u);
    EXPECT_EQ(c.headLights.size(), 2u);
    EXPECT_EQ(c.brakeLights.size(), 2u);
    EXPECT_EQ(c.reverseLights.size(), 2u);
    EXPECT_EQ(c.indicatorLights.size(), 4u);

    // The indicators stay out of this table: they are four lamps at two places, front and rear, so
    // one right-hand position can't describe them. The lamps member refers to the fixture's list
    // without copying it.
    struct Group {
        const std::vector<engine::SceneObject*>& lamps;
        LampType type;
        glm::vec3 right;  // where the layout puts the right-hand lamp
    } groups[] = {{lamps.headlights, LampType::HeadLight, layout.headlight.at},
                  {lamps.brakeLights, LampType::BrakeLight, layout.brakeLight.at},
                  {lamps.reverseLights, LampType::ReverseLight, layout.reverseLight.at}};
    for (const Group& g : groups) {
        for (size_t i = 0; i < g.lamps.size(); ++i) {
            const engine::SceneObject* lamp = g.lamps[i];
            SCOPED_TRACE(lamp->name());
            EXPECT_EQ(lamp->parent(), car.root);
            EXPECT_EQ(lamp->getComponent<game::VX_Light>()->lightType, g.type);
            const glm::vec3 at = lamp->transform().localPosition();
            // The left lamp is the right one with x negated. For the headlights, index 0 is
            // expected at (-0.6, 0.5, 2.1) and index 1 at (0.6, 0.5, 2.1).
            const glm::vec3 expected{i == 0 ? -g.right.x : g.right.x, g.right.y, g.right.z};  // left first
            EXPECT_LT(glm::distance(at, expected), 1e-5f);
            EXPECT_GT(at.y, kBottom);
            EXPECT_LT(at.y, kTop);
            EXPECT_NE(glass(lamp), nullptr) << "a glass that glows";
        }
    }
    // Fixes the order of the indicators: front left, front right, rear left, rear right. Only the
    // signs are compared, so index 2 passes with any negative x and negative z.
    const float sides[4] = {-1, 1, -1, 1}, ends[4] = {1, 1, -1, -1};
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 at = lamps.indicators[i]->transform().localPosition();
        EXPECT_EQ(at.x > 0.0f ? 1.0f : -1.0f, sides[i]);
        EXPECT_EQ(at.z > 0.0f ? 1.0f : -1.0f, ends[i]);
    }
    // The beam is a child object of its own, carrying the projector and the component that drives
    // it, while the spot light sits on the lamp itself.
    for (const engine::SceneObject* h : lamps.headlights) {
        const engine::SceneObject* beam = childNamed(h, "Headlight Beam");
        ASSERT_NE(beam, nullptr);
        EXPECT_NE(beam->getComponent<engine::Projector>(), nullptr);
        EXPECT_NE(beam->getComponent<game::BL_HeadlightProjector>(), nullptr);
        EXPECT_EQ(h->getComponent<engine::Light>()->type, engine::LightType::Spot);
    }
    // Only these two groups are required to have a flare. The list holds pointers, so the vectors
    // are not copied.
    for (const auto* group : {&lamps.headlights, &lamps.brakeLights})
        for (const engine::SceneObject* lamp : *group) {
            const engine::SceneObject* flare = childNamed(lamp, "Flare");
            ASSERT_NE(flare, nullptr) << lamp->name();
            EXPECT_NE(flare->getComponent<engine::LensFlare>(), nullptr);
            EXPECT_NE(flare->getComponent<game::BL_LensFlare>(), nullptr);
        }

    ASSERT_NE(lamps.exhaust, nullptr);
    auto* exhaust = lamps.exhaust->getComponent<game::VX_Exhaust>();
    ASSERT_NE(exhaust, nullptr);
    EXPECT_TRUE(exhaust->flame);
    EXPECT_TRUE(exhaust->flameLight) << "a light under the flame";
    EXPECT_LT(lamps.exhaust->transform().localPosition().z, -2.1f) << "behind the body";
    ASSERT_NE(lamps.shadow, nullptr);
    EXPECT_NE(lamps.shadow->getComponent<engine::BlobShadow>(), nullptr);
    EXPECT_NE(lamps.shadow->getComponent<game::BL_ShadowRotConst>(), nullptr);
}

TEST_F(CarLamps, TheLampsLightGlowBlinkAndSmokeWithTheCar) {
    build();
    car.car->lowBeamHeadLightsOn = true;
    car.car->indicatorsOn = VX_CarControllerV3::IndicatorsOn::Right;
    // Setting the timer back to zero gives the blink a known starting point; otherwise the
    // indicator checks below would depend on how long the car had already been running.
    car.car->indicatorTimer = 0.0f;
    seconds(0.3f);  // in the first, lit half of the blink

    for (const engine::SceneObject* h : lamps.headlights) {
        // The light's intensity and the red of the glass's emission are both expected at 0.6, so
        // the visible glow has to follow the light.
        EXPECT_NEAR(intensity(h), 0.6f, 1e-3f);
        EXPECT_NEAR(glass(h)->emissionColor.r, 0.6f, 1e-3f);
        const auto& beam = *childNamed(h, "Headlight Beam")->getComponent<engine::Projector>();
        EXPECT_TRUE(beam.enabled());
        EXPECT_FLOAT_EQ(beam.farClip, 10.0f) << "the short low-beam patch";
    }
    // The test gives no brake input, so the 0.3 comes from the low beam being on. Green is
    // compared exactly, since a red glow leaves that channel at zero.
    for (const engine::SceneObject* b : lamps.brakeLights) {
        EXPECT_NEAR(intensity(b), 0.3f, 1e-3f) << "tail lights";
        EXPECT_NEAR(glass(b)->emissionColor.r, 0.3f, 1e-3f);
        EXPECT_EQ(glass(b)->emissionColor.g, 0.0f) << "a red glow";
    }
    for (const engine::SceneObject* r : lamps.reverseLights) EXPECT_LT(intensity(r), 1e-3f);
    for (const engine::SceneObject* i : lamps.indicators) {
        SCOPED_TRACE(i->name());
        // The side is taken from the lamp's position, not its name or index. With the right
        // indicators on, the front and rear lamps at positive x must be lit and the two at
        // negative x dark.
        if (i->transform().localPosition().x > 0.0f)
            EXPECT_GT(intensity(i), 0.9f);
        else
            EXPECT_LT(intensity(i), 1e-3f);
    }
    EXPECT_TRUE(lamps.exhaust->getComponent<engine::ParticleSystem>()->emission) << "a running engine smokes";
    // The blob is cast along the shadow object's forward axis, so that axis has to point straight
    // down, whatever way the car itself leans.
    EXPECT_LT(glm::length(lamps.shadow->transform().forward() - glm::vec3(0, -1, 0)), 1e-3f);

    // Two more seconds with everything lit and smoking. A NaN or an infinity arising anywhere in
    // the car's motion would spread to its position, where this check finds it.
    seconds(2.0f);
    const glm::vec3 at = car.root->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

}  // namespace
