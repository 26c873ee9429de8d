// Car lamps following the car: headlight beams, brake and tail lights, reverse lights, the
// fade towards a target, and how the controller lists the lamps.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/TrailRenderer.h"
#include "tests/game/vehicle/lights/LampCar.h"

using game::VX_CarControllerV3;
using lamptest::LampType;

namespace {

// Each test builds its lamps on a car with lampCar(), sets the controller's switches or inputs,
// and runs frames so the lamps can fade to their targets before the lights are read. Lengths of
// time are chosen by what is checked: about a second for a settled value, single frames for the
// fade itself.
class VX_LightTest : public lamptest::LampWorld {};

TEST_F(VX_LightTest, HeadlightsTakeTheBeamOfTheirSwitches) {
    // A range of -1 marks the row whose beam shape is not compared. With both switches on the high
    // beam wins, so the last two rows expect the same figures.
    struct Case {
        const char* what;
        bool low, high;
        float intensity, range, spotAngle, dip;
    } cases[] = {
        {"both off", false, false, 0.0f, -1.0f, -1.0f, -1.0f},
        {"low beam", true, false, 0.6f, 50.0f, 90.0f, 10.0f},
        {"high beam", false, true, 1.0f, 200.0f, 45.0f, 0.0f},
        {"high and low beam", true, true, 1.0f, 200.0f, 45.0f, 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new car for each case, five units further along: a lamp keeps its reach when dark, so
        // reusing one could carry over the beam of the case before.
        lamptest::LampCar lc = lampCar({{"Head", LampType::HeadLight, {0.6f, 0.6f, 2.0f}}}, {}, {x, 0.0f, 0.0f});
        x += 5.0f;
        lc.car.car->lowBeamHeadLightsOn = c.low;
        lc.car.car->highBeamHeadLightsOn = c.high;
        // Long enough for the fade to finish, so the intensity can be compared with its target.
        seconds(1.0f);
        EXPECT_NEAR(lc.intensity(0), c.intensity, 1e-3f);
        if (c.range < 0.0f) {
            EXPECT_FLOAT_EQ(lc.light(0).range(), 10.0f) << "a dark lamp keeps its reach";
            continue;
        }
        EXPECT_FLOAT_EQ(lc.light(0).range(), c.range);
        EXPECT_FLOAT_EQ(lc.light(0).spotAngle(), c.spotAngle);
        // The low beam points 10 degrees down about the lamp's X axis, while the high beam is
        // level.
        const glm::quat expected = engine::math::euler(c.dip, 0.0f, 0.0f);
        EXPECT_LT(engine::math::angle(lc.lamps[0]->transform().localRotation(), expected), 0.01f);
    }
}

TEST_F(VX_LightTest, LampsFadeAThirdOfTheWayPerFrameAndNeverOvershoot) {
    lamptest::LampCar lc = lampCar({{"Head", LampType::HeadLight, {0.6f, 0.6f, 2.0f}}});
    frames(1);  // the lamp starts dark
    EXPECT_EQ(lc.intensity(0), 0.0f);
    lc.car.car->highBeamHeadLightsOn = true;
    // The share of the way covered is frame time x 20: at 1/60 s that is 1/3, and going from 0 to
    // 1 the lamp reaches 0.333.
    engine.runFrames(1, 1.0f / 60.0f);
    EXPECT_NEAR(lc.intensity(0), 1.0f / 3.0f, 1e-4f);
    // A long frame (frame time x 20 > 1) lands on the target instead of shooting past it.
    engine.runFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(lc.intensity(0), 1.0f);
    lc.car.car->highBeamHeadLightsOn = false;
    engine.runFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(lc.intensity(0), 0.0f);
}

TEST_F(VX_LightTest, BrakeLightsLightFullFromATenthOfBrakeAndDimAsTailLightsWithTheLowBeam) {
    // The threshold itself counts as braking: 0.1 gives full light and 0.09 leaves the lamp at 0.3
    // with the low beam or dark without it. Braking takes precedence over the tail light and does
    // not need the low beam.
    struct Case {
        float brake;
        bool lowBeam;
        float expected;
    } cases[] = {{0.09f, true, 0.3f}, {0.1f, true, 1.0f}, {0.09f, false, 0.0f}, {0.5f, false, 1.0f}};
    lamptest::LampCar lc = lampCar({{"Brake", LampType::BrakeLight, {0.6f, 0.6f, -2.0f}}},
                                   // Braking counts from a standstill, so the car need not move.
                                   [](VX_CarControllerV3& car) { car.minimumSpeed = -1.0f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "brake " << c.brake << " low beam " << c.lowBeam);
        lc.car.car->lowBeamHeadLightsOn = c.lowBeam;
        for (int i = 0; i < 50; ++i) {
            // Written again before each frame because the controller is running too and may
            // replace the input with its own.
            lc.car.car->brakeInput = c.brake;
            frames(1);
        }
        EXPECT_NEAR(lc.intensity(0), c.expected, 1e-3f);
    }
}

TEST_F(VX_LightTest, ReverseLightsFollowTheGearboxDirection) {
    // Control is taken away so that the direction written below is not changed by the car's own
    // driving logic.
    lamptest::LampCar lc = lampCar({{"Reverse", LampType::ReverseLight, {0.4f, 0.5f, -2.0f}}},
                                   [](VX_CarControllerV3& car) { car.canControl = false; });
    seconds(0.5f);
    EXPECT_NEAR(lc.intensity(0), 0.0f, 1e-4f);
    lc.car.car->direction = -1;
    seconds(0.5f);
    EXPECT_NEAR(lc.intensity(0), 1.0f, 1e-3f);
    // Back to forward as well, so the lamp is seen to go out again and not just to come on.
    lc.car.car->direction = 1;
    seconds(0.5f);
    EXPECT_NEAR(lc.intensity(0), 0.0f, 1e-3f);
}

TEST_F(VX_LightTest, LampsStartDarkAndTheVertexLitOnesLightNoLayer) {
    lamptest::LampCar lc = lampCar({{"Head", LampType::HeadLight, {0.6f, 0.6f, 2.0f}}});
    // Deliberately the opposite of the start state, bright but switched off, so the first frame
    // has to correct both.
    lc.light(0).setIntensity(2.0f);
    lc.light(0).setEnabled(false);
    frames(1);
    EXPECT_TRUE(lc.light(0).enabled());
    EXPECT_EQ(lc.intensity(0), 0.0f);
    ASSERT_TRUE(settings().useLightsAsVertexLights);
    EXPECT_EQ(lc.light(0).renderMode, engine::LightRenderMode::ForceVertex);
    EXPECT_EQ(lc.light(0).cullingMask, engine::LayerMask::none());

    // The first car's lamp has already started with the old setting, so a second car is built to
    // pick up the new one, standing apart from the first.
    settings().useLightsAsVertexLights = false;
    lamptest::LampCar pixel = lampCar({{"Head", LampType::HeadLight, {0.6f, 0.6f, 2.0f}}}, {}, {5.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_EQ(pixel.light(0).renderMode, engine::LightRenderMode::ForcePixel);
    EXPECT_EQ(pixel.light(0).cullingMask, engine::LayerMask::all());
}

TEST_F(VX_LightTest, ALampTrailShowsWithTheLightAndLengthensWithItsIntensity) {
    lamptest::LampCar lc = lampCar({{"Brake", LampType::BrakeLight, {0.6f, 0.6f, -2.0f}}},
                                   [](VX_CarControllerV3& car) {
                                       // lampCar() runs this callback after placing its lamps, so
                                       // the brake lamp can already be found by name and given a
                                       // trail before it starts.
                                       car.object().transform().find("Brake")->object().addComponent<engine::TrailRenderer>();
                                   });
    auto* trail = lc.lamps[0]->getComponent<engine::TrailRenderer>();
    // Lights the brake lamp as a tail light: 0.1 s x 0.3 = 0.03 s of trail.
    lc.car.car->lowBeamHeadLightsOn = true;
    seconds(1.0f);
    EXPECT_NEAR(trail->time, 0.03f, 1e-4f) << "0.1 s at full intensity, here the 0.3 of a tail light";
    lc.light(0).setEnabled(false);
    frames(1);
    EXPECT_FALSE(trail->enabled());
}

TEST_F(VX_LightTest, TheControllerListsItsLampsByTypeInHierarchyOrder) {
    // The types are mixed on purpose: the headlights are the first and third lamps, so the checks
    // show both the sorting by type and the order kept within one type.
    lamptest::LampCar lc = lampCar({{"Head L", LampType::HeadLight, {-0.6f, 0.6f, 2.0f}},
                                    {"Brake L", LampType::BrakeLight, {-0.6f, 0.6f, -2.0f}},
                                    {"Head R", LampType::HeadLight, {0.6f, 0.6f, 2.0f}},
                                    {"Indicator", LampType::Indicator, {0.8f, 0.6f, 2.0f}},
                                    {"Reverse", LampType::ReverseLight, {0.3f, 0.5f, -2.0f}}});
    // No frame has run yet, so the lists must be complete as soon as the car is made.
    const VX_CarControllerV3& car = *lc.car.car;
    ASSERT_EQ(car.headLights.size(), 2u);
    EXPECT_EQ(car.headLights[0].get(), lc.lamps[0]);
    EXPECT_EQ(car.headLights[1].get(), lc.lamps[2]);
    ASSERT_EQ(car.brakeLights.size(), 1u);
    EXPECT_EQ(car.brakeLights[0].get(), lc.lamps[1]);
    ASSERT_EQ(car.indicatorLights.size(), 1u);
    EXPECT_EQ(car.indicatorLights[0].get(), lc.lamps[3]);
    ASSERT_EQ(car.reverseLights.size(), 1u);
    EXPECT_EQ(car.reverseLights[0].get(), lc.lamps[4]);
}

TEST_F(VX_LightTest, ALampWithoutALightSwitchesItselfOff) {
    // No placements are asked for, since lampCar() would give each one a light. The bare lamp is
    // added by the callback and is therefore not in lc.lamps, so it is looked up by name below.
    lamptest::LampCar lc = lampCar({}, [](VX_CarControllerV3& car) {
        auto& o = car.scene().createObject("Bare", &car.object());
        o.addComponent<game::VX_Light>();
    });
    frames(2);
    auto* bare = lc.car.root->transform().find("Bare")->object().getComponent<game::VX_Light>();
    EXPECT_FALSE(bare->enabled());
}

}  // namespace
