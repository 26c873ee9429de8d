// Pictures of small known scenes, checked pixel by pixel against what the scene's own
// settings say they should be (sky gradient, fog curve, blending arithmetic).
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Math.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"

using engine::BlendMode;
using engine::Color;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::near;
using rendertest::str;

namespace {

using RenderScene = rendertest::RenderFixture;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

TEST_F(RenderScene, BoxInFrontShowsItsColourInTheMiddleAndSkyAtTheTop) {
    addCamera();
    addBox({0, 0, 5}, glm::vec3(1.0f), flat(kRed));
    const engine::Image img = draw();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(near(img.pixel(kWidth / 2, kHeight / 2), kRed)) << str(img.pixel(kWidth / 2, kHeight / 2));
    for (int x : {5, kWidth / 2, kWidth - 5}) {
        EXPECT_TRUE(near(img.pixel(x, 2), skyAt(x, 2))) << "x " << x << ": " << str(img.pixel(x, 2)) << " sky "
                                                        << str(skyAt(x, 2));
        // Below the horizon the gradient runs to the ground colour.
        EXPECT_TRUE(near(img.pixel(x, kHeight - 3), skyAt(x, kHeight - 3))) << "x " << x;
    }
    EXPECT_FALSE(near(skyAt(kWidth / 2, 2), skyAt(kWidth / 2, kHeight - 3), 20.0f)) << "the gradient is visible";
}

TEST_F(RenderScene, SunLightsFacesTurnedTowardsIt) {
    // The camera sees the box's -z face. Ambient + sun x max(0, n . -direction), per channel.
    struct Case {
        const char* name;
        glm::vec3 sunEuler;  // the sun shines along its +z
        float lit;           // n . -direction for the visible face
    } cases[] = {
        {"from behind the camera", {0, 0, 0}, 1.0f},
        {"from behind the box", {0, 180, 0}, 0.0f},
        {"straight down", {90, 0, 0}, 0.0f},
        {"at 60 degrees", {0, 60, 0}, 0.5f},
    };
    addCamera();
    auto material = engine::makeMaterial({0.5f, 0.5f, 0.5f, 1});
    material->smoothness = 0.0f;
    addBox({0, 0, 5}, glm::vec3(1.0f), material);
    auto& sunObject = scene().createObject("Sun");
    auto& sun = sunObject.addComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = {0.6f, 0.4f, 0.2f, 1};
    look().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    for (const Case& c : cases) {
        sunObject.transform().setRotation(engine::math::euler(c.sunEuler));
        const Color got = draw().pixel(kWidth / 2, kHeight / 2);
        const Color want{0.5f * (0.2f + 0.6f * c.lit), 0.5f * (0.2f + 0.4f * c.lit), 0.5f * (0.2f + 0.2f * c.lit), 1};
        EXPECT_TRUE(near(got, want)) << c.name << ": " << str(got) << " want " << str(want);
    }
}

TEST_F(RenderScene, PointAndSpotLightsReachOnlyWhatIsInRange) {
    addCamera();
    auto material = engine::makeMaterial(kWhite);
    material->smoothness = 0.0f;
    auto& wall = addBox({0, 0, 10}, {40, 40, 1}, material, "Wall");
    (void)wall;
    look().ambientLight = {0, 0, 0, 1};
    auto& lamp = scene().createObject("Lamp");
    lamp.transform().setPosition({0, 0, 8});
    auto& light = lamp.addComponent<engine::Light>();
    light.setRange(4.0f);
    light.color = {1, 0.5f, 0, 1};
    engine::Image img = draw();
    const Color middle = img.pixel(kWidth / 2, kHeight / 2);
    // 1.5 m from the wall's face: attenuation (1 - (1.5/4)^2)^2.
    const float att = std::pow(1.0f - (1.5f / 4.0f) * (1.5f / 4.0f), 2.0f);
    EXPECT_TRUE(near(middle, Color{att, 0.5f * att, 0, 1}, 4.0f)) << str(middle);
    EXPECT_TRUE(near(img.pixel(5, 5), Color{0, 0, 0, 1})) << "out of range is dark: " << str(img.pixel(5, 5));

    // A spot light aimed away from the wall leaves it dark; aimed at it, it lights it.
    light.type = engine::LightType::Spot;
    light.setSpotAngle(60.0f);
    lamp.transform().setRotation(engine::math::euler(0, 180, 0));
    EXPECT_TRUE(near(draw().pixel(kWidth / 2, kHeight / 2), Color{0, 0, 0, 1}));
    lamp.transform().setRotation(engine::math::euler(0, 0, 0));
    EXPECT_TRUE(near(draw().pixel(kWidth / 2, kHeight / 2), Color{att, 0.5f * att, 0, 1}, 4.0f));
}

// What no per-pixel light reaches is drawn without them (see DrawCommand::pixelLit): it
// must look exactly as it would with the lamp switched off, while a surface whose far end
// is out of range but whose near end is under the lamp is still lit there.
TEST_F(RenderScene, SurfacesOutOfALampsReachLookAsWithoutItAndLongOnesStayLitWhereItReaches) {
    addCamera();
    look().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto white = engine::makeMaterial(kWhite);
    white->smoothness = 0.0f;
    // Small boxes (merged) left and right; a long floor running from under the lamp far away.
    addBox({-3, 0, 10}, {1.5f, 1.5f, 1.5f}, white, "Near");
    addBox({3, 0, 10}, {1.5f, 1.5f, 1.5f}, white, "Far");
    auto& floor = scene().createObject("Floor");
    floor.addComponent<engine::MeshRenderer>(engine::makePlane(4, 80, 1, 40), white);
    floor.transform().setPosition({0, -2, 48});
    auto& lampObject = scene().createObject("Lamp");
    lampObject.transform().setPosition({-3, 0, 7.5f});
    auto& lamp = lampObject.addComponent<engine::Light>();
    lamp.setRange(3.0f);
    lamp.color = {1, 0.6f, 0.2f, 1};
    lamp.renderMode = engine::LightRenderMode::ForcePixel;
    auto& floorLamp = scene().createObject("Floor Lamp");
    floorLamp.transform().setPosition({0, -1, 9});
    auto& low = floorLamp.addComponent<engine::Light>();
    low.setRange(2.5f);
    low.color = {0.2f, 0.6f, 1, 1};
    low.renderMode = engine::LightRenderMode::ForcePixel;

    const engine::Image on = draw();
    lamp.setEnabled(false);
    low.setEnabled(false);
    const engine::Image off = draw();

    const int nearX = kWidth / 2 - 60, farX = kWidth / 2 + 60, y = kHeight / 2;
    ASSERT_TRUE(near(off.pixel(farX, y), off.pixel(nearX, y), 2.0f)) << "both boxes alike without the lamps";
    EXPECT_TRUE(near(on.pixel(farX, y), off.pixel(farX, y), 1.0f))
        << "out of reach: " << str(on.pixel(farX, y)) << " vs " << str(off.pixel(farX, y));
    EXPECT_GT(on.pixel(nearX, y).r, off.pixel(nearX, y).r + 0.2f) << "in reach: lit";
    // The floor's nearest visible rows (8-11 m ahead, 0.65-0.72 of the way down) lie under
    // the floor lamp: bluer with it than without.
    const int floorY = kHeight * 69 / 100;
    EXPECT_GT(on.pixel(kWidth / 2, floorY).b, off.pixel(kWidth / 2, floorY).b + 0.05f)
        << str(on.pixel(kWidth / 2, floorY)) << " vs " << str(off.pixel(kWidth / 2, floorY));
}

TEST_F(RenderScene, OnlyTheFrontOfAOneSidedQuadIsDrawn) {
    addCamera();
    auto material = flat(kGreen);
    auto& quad = addQuad({0, 0, 5}, 2.0f, material);
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_TRUE(near(draw().pixel(cx, cy), kGreen)) << "facing the camera";
    quad.transform().setRotation(engine::math::euler(0, 180, 0));
    EXPECT_TRUE(near(draw().pixel(cx, cy), skyAt(cx, cy))) << "turned away: culled";
    material->doubleSided = true;
    EXPECT_TRUE(near(draw().pixel(cx, cy), kGreen)) << "double-sided";
}

TEST_F(RenderScene, FogBlendsFarObjectsTowardTheFogColour) {
    addCamera();
    auto& box = addBox({0, 0, 10}, glm::vec3(1.0f), flat(kWhite));
    engine::RenderSettings& rs = look();
    rs.fog = true;
    rs.fogColor = {0.2f, 0.3f, 0.9f, 1};
    rs.fogStart = 5.0f;
    rs.fogEnd = 105.0f;
    rs.fogDensity = 0.02f;
    struct Case {
        engine::FogMode mode;
        float z;  // of the box's centre; its visible face is 0.5 m nearer
    } cases[] = {{engine::FogMode::Linear, 10}, {engine::FogMode::Linear, 60}, {engine::FogMode::Linear, 120},
                 {engine::FogMode::Exponential, 30}, {engine::FogMode::ExponentialSquared, 30}};
    for (const Case& c : cases) {
        rs.fogMode = c.mode;
        box.transform().setPosition({0, 0, c.z});
        const float f = rs.fogFactor(c.z - 0.5f);
        const Color want = rendertest::mix(rs.fogColor, kWhite, f);
        const Color got = draw().pixel(kWidth / 2, kHeight / 2);
        EXPECT_TRUE(near(got, want)) << "mode " << static_cast<int>(c.mode) << " at " << c.z << ": " << str(got)
                                     << " want " << str(want);
    }
    EXPECT_LT(rs.fogFactor(59.5f), rs.fogFactor(9.5f)) << "farther is foggier";
}

TEST_F(RenderScene, TransparentSurfacesBlendOverOpaqueOnesFarthestFirst) {
    addCamera();
    addQuad({0, 0, 10}, 4.0f, flat(kBlue), "Back");
    // Created nearest first, so drawing in creation order would give the wrong answer.
    auto& green = addQuad({0, 0, 4}, 1.0f, flat({0, 1, 0, 0.5f}, BlendMode::Transparent), "Near");
    addQuad({0, 0, 6}, 2.0f, flat({1, 0, 0, 0.5f}, BlendMode::Transparent), "Middle");
    const engine::Image img = draw();
    // Red over blue, then green over that.
    const Color both{0.25f, 0.5f, 0.25f, 1};
    EXPECT_TRUE(near(img.pixel(kWidth / 2, kHeight / 2), both)) << str(img.pixel(kWidth / 2, kHeight / 2));
    // Where only the red quad covers blue (the red quad is wider than the green one).
    const int x = kWidth / 2 + 25;
    EXPECT_TRUE(near(img.pixel(x, kHeight / 2), Color{0.5f, 0, 0.5f, 1})) << str(img.pixel(x, kHeight / 2));

    // Additive adds colour x alpha to what is behind.
    green.getComponent<engine::MeshRenderer>()->material()->blend = BlendMode::Additive;
    const Color got = draw().pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(near(got, Color{0.5f, 0.5f, 0.5f, 1})) << "red over blue, plus half green: " << str(got);
}

TEST_F(RenderScene, CullingMaskHidesALayer) {
    auto& cam = addCamera();
    auto& box = addBox({0, 0, 5}, glm::vec3(1.0f), flat(kRed));
    box.setLayer(8);
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_TRUE(near(draw().pixel(cx, cy), kRed));
    cam.cullingMask = ~engine::LayerMask::of(8);
    EXPECT_TRUE(near(draw().pixel(cx, cy), skyAt(cx, cy)));
}

TEST_F(RenderScene, MirroredCameraFlipsLeftAndRightAndStillShowsFrontFaces) {
    auto& cam = addCamera();
    // A box whose front (-z) face is red and back face blue: seeing blue means the
    // faces were culled the wrong way round.
    auto mesh = engine::makeBox(glm::vec3(1.0f));
    std::vector<Color> colors(mesh->vertexCount(), kWhite);
    for (int i = 0; i < 4; ++i) colors[static_cast<size_t>(i)] = kRed;
    for (int i = 4; i < 8; ++i) colors[static_cast<size_t>(i)] = kBlue;
    mesh->setColors(colors);
    auto& left = scene().createObject("Left");
    left.transform().setPosition({-1.5f, 0, 5});
    left.addComponent<engine::MeshRenderer>(mesh, flat(kWhite));
    addBox({1.5f, 0, 5}, glm::vec3(1.0f), flat(kGreen), "Right");

    const int lx = kWidth / 2 - 60, rx = kWidth / 2 + 60, cy = kHeight / 2;
    engine::Image img = draw();
    EXPECT_TRUE(near(img.pixel(lx, cy), kRed)) << str(img.pixel(lx, cy));
    EXPECT_TRUE(near(img.pixel(rx, cy), kGreen)) << str(img.pixel(rx, cy));
    cam.mirrored = true;
    img = draw();
    EXPECT_TRUE(near(img.pixel(rx, cy), kRed)) << "mirrored: " << str(img.pixel(rx, cy));
    EXPECT_TRUE(near(img.pixel(lx, cy), kGreen)) << "mirrored: " << str(img.pixel(lx, cy));
}

TEST_F(RenderScene, CamerasDrawByDepthIntoTheirRectangles) {
    auto& main = addCamera({0, 0, 0}, "Main");
    addBox({0, 0, 5}, glm::vec3(1.0f), flat(kRed));
    // A second camera on top, in the top-right quarter, with a solid background.
    auto& mirror = addCamera({0, 0, 0}, "Inset");
    mirror.setDepth(1.0f);
    mirror.setRect({0.5f, 0.5f, 0.5f, 0.5f});
    mirror.clear = engine::CameraClear::SolidColor;
    mirror.backgroundColor = kBlue;
    mirror.cullingMask = engine::LayerMask::none();
    main.setDepth(0.0f);
    engine::Image img = draw();
    EXPECT_TRUE(near(img.pixel(kWidth - 5, 5), kBlue)) << "inset on top";
    EXPECT_TRUE(near(img.pixel(kWidth / 2, kHeight / 2), kRed)) << "main view below";
    mirror.setDepth(-1.0f);
    img = draw();
    EXPECT_FALSE(near(img.pixel(kWidth - 5, 5), kBlue)) << "drawn first, then covered by the main view";
}

// A rough floor's sun highlight is worked out per vertex below the top levels: on a
// finely divided floor it must land where the per-pixel one does, as bright, and be
// really drawn (brighter than the same floor without a highlight).
TEST_F(RenderScene, ARoughFloorsHighlightPerVertexMatchesThePerPixelOne) {
    addCamera().object().addComponent<engine::BloomEffect>().setEnabled(false);
    look().ambientLight = {0.1f, 0.1f, 0.1f, 1};
    auto floorMaterial = engine::makeMaterial({0.3f, 0.3f, 0.3f, 1});
    floorMaterial->smoothness = engine::kRoughSmoothness;
    auto& floor = scene().createObject("Floor");
    floor.addComponent<engine::MeshRenderer>(engine::makePlane(24, 24, 48, 48), floorMaterial);
    floor.transform().setPosition({0, -2, 12});
    // From ahead, 15 degrees up: mirrored off the floor about 7.5 m ahead, 41 px below the middle.
    auto& sunObject = scene().createObject("Sun");
    sunObject.transform().setRotation(engine::math::euler(15, 180, 0));
    auto& sun = sunObject.addComponent<engine::Light>();
    sun.type = engine::LightType::Directional;

    auto column = [&](int level) {
        engine.service<engine::Quality>().setLevel(level);
        const engine::Image img = draw();
        std::vector<Color> c;
        for (int y = kHeight / 2 + 10; y < kHeight; y += 4) c.push_back(img.pixel(kWidth / 2, y));
        return c;
    };
    const std::vector<Color> perPixel = column(4);
    const std::vector<Color> perVertex = column(3);
    floorMaterial->smoothness = 0.0f;
    const std::vector<Color> none = column(3);
    float brightest = 0.0f;
    for (size_t i = 0; i < perPixel.size(); ++i) {
        EXPECT_TRUE(near(perVertex[i], perPixel[i], 6.0f))
            << "row " << i << ": per vertex " << str(perVertex[i]) << ", per pixel " << str(perPixel[i]);
        brightest = std::max(brightest, perVertex[i].r - none[i].r);
    }
    EXPECT_GT(brightest * 255.0f, 20.0f) << "the highlight shows";
}

}  // namespace
