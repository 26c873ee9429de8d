// How the surface shaders see a light: the records the renderer uploads, evaluated with
// the shaders' own formula (lightArriving), for each kind of light.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/LightRecord.h"

namespace {

using engine::lightArriving;
using engine::lightRecord;

struct LightRecords : ::testing::Test {
    LightRecords() {
        engine.registerScene(0, {"Lights", {}});
        engine.loadSceneNow(0);
    }
    engine::Light& light(engine::LightType type, const glm::vec3& at, const glm::vec3& euler = glm::vec3(0.0f)) {
        auto& o = engine.scene().createObject("Light");
        o.transform().setPosition(at);
        o.transform().setRotation(engine::math::euler(euler));
        auto& l = o.addComponent<engine::Light>();
        l.type = type;
        return l;
    }
    engine::Engine engine;
};

TEST_F(LightRecords, LampsFadeWithTheSquareOfTheirShareOfTheRangeAndStopAtIt) {
    engine::Light& lamp = light(engine::LightType::Point, {0, 2, 0});
    lamp.setRange(4.0f);
    lamp.setIntensity(2.0f);
    lamp.color = {1.0f, 0.5f, 0.25f, 1};
    const engine::LightRecord r = lightRecord(lamp);
    const glm::vec3 up(0, 1, 0);
    // Two metres below it on a floor facing it: (1 - (2/4)^2)^2 of its colour x intensity.
    const glm::vec3 below = lightArriving(r, {0, 0, 0}, up);
    EXPECT_NEAR(below.x, 2.0f * 0.5625f, 1e-4f);
    EXPECT_NEAR(below.y, 1.0f * 0.5625f, 1e-4f);
    EXPECT_NEAR(below.z, 0.5f * 0.5625f, 1e-4f);
    // Lambert: a slanted view of the floor gets cos of the angle.
    const glm::vec3 aside = lightArriving(r, {2, 0, 0}, up);
    const float d2 = 8.0f, att = (1.0f - d2 / 16.0f) * (1.0f - d2 / 16.0f);
    EXPECT_NEAR(aside.x, 2.0f * att * (2.0f / std::sqrt(d2)), 1e-4f);
    EXPECT_EQ(lightArriving(r, {0, -2.0f, 0}, up), glm::vec3(0.0f)) << "at its range";
    EXPECT_EQ(lightArriving(r, {0, 0, 0}, -up), glm::vec3(0.0f)) << "a face turned away";
}

TEST_F(LightRecords, SpotsLightTheirInnerConeFullyAndNothingOutsideTheOuterOne) {
    // Pointing along +z with a 60 degree cone: the outer half-angle is 30, the inner 21.
    engine::Light& spot = light(engine::LightType::Spot, {0, 0, 0});
    spot.setRange(100.0f);
    spot.setSpotAngle(60.0f);
    const engine::LightRecord r = lightRecord(spot);
    auto at = [&](float degrees) {
        const float a = glm::radians(degrees);
        const glm::vec3 p(std::sin(a) * 5.0f, 0.0f, std::cos(a) * 5.0f);
        return lightArriving(r, p, -glm::normalize(p)).x;  // a surface facing the lamp
    };
    const float full = (1.0f - 25.0f / 10000.0f) * (1.0f - 25.0f / 10000.0f);
    EXPECT_NEAR(at(0.0f), full, 1e-4f);
    EXPECT_NEAR(at(20.0f), full, 1e-4f);
    EXPECT_GT(at(25.0f), 0.05f * full);
    EXPECT_LT(at(25.0f), 0.95f * full);
    EXPECT_GT(at(24.0f), at(27.0f)) << "fades towards the edge";
    EXPECT_EQ(at(31.0f), 0.0f);
    EXPECT_EQ(at(120.0f), 0.0f) << "behind the lamp";
}

TEST_F(LightRecords, DirectionalLightsReachEverywhereAlikeAndEmptySlotsAddNothing) {
    // Pitched 90 degrees down: it shines along -y, so floors facing up are fully lit.
    engine::Light& sun = light(engine::LightType::Directional, {0, 50, 0}, {90, 0, 0});
    sun.setIntensity(0.8f);
    const engine::LightRecord r = lightRecord(sun);
    const glm::vec3 up(0, 1, 0);
    EXPECT_NEAR(lightArriving(r, {0, 0, 0}, up).x, 0.8f, 1e-4f);
    EXPECT_NEAR(lightArriving(r, {5000, -300, 12000}, up).x, 0.8f, 1e-4f) << "no fall-off";
    EXPECT_NEAR(lightArriving(r, {0, 0, 0}, glm::normalize(glm::vec3(1, 1, 0))).x, 0.8f * std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(lightArriving(engine::LightRecord{}, {1, 2, 3}, up), glm::vec3(0.0f));
}

}  // namespace
