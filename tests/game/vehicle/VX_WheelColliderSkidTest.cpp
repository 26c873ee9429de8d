// Skid marks laid by the wheels only while they slide, the shared section ring, and the
// terrain texture mix the wheels read on mixed terrain.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/vehicle/TerrainSurface.h"
#include "game/vehicle/VX_Skidmarks.h"
#include "tests/game/vehicle/WheelTestCar.h"

using game::VX_Skidmarks;
using wheeltest::RR;

namespace {

struct VX_WheelColliderSkidTest : wheeltest::WheelFixture {
    VX_WheelColliderSkidTest() {
        ground("Asphalt");
        marks = &scene().createObject("Skidmarks").addComponent<VX_Skidmarks>();
        spawnCar();
        controller->canControl = false;
        seconds(0.5f);
    }
    // Sets the body moving with this velocity and runs a few steps, re-applying it so the
    // tyres cannot bring it to rest.
    void slide(const glm::vec3& velocity, int n) {
        for (int i = 0; i < n; ++i) {
            body->setVelocity(velocity);
            steps(1);
        }
    }
    VX_Skidmarks* marks = nullptr;
};

TEST_F(VX_WheelColliderSkidTest, EveryWheelSharesTheSceneStore) {
    EXPECT_EQ(wheel(wheeltest::FL).skidmarks.get(), marks);
    EXPECT_EQ(wheel(RR).skidmarks.get(), marks);
}

TEST_F(VX_WheelColliderSkidTest, MarksOnlyWhileSlidingAboveThresholdAndFasterThanOneMetrePerSecond) {
    struct Case {
        const char* what;
        glm::vec3 velocity;
        bool marks;
    } cases[] = {
        {"rolling straight", {0.0f, 0.0f, 12.0f}, false},
        {"sliding sideways", {8.0f, 0.0f, 8.0f}, true},
        {"sliding at walking pace", {0.7f, 0.0f, 0.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slide(c.velocity, 10);  // the wheels spin up to the new speed first
        const int before = marks->numMarks;
        slide(c.velocity, 5);
        EXPECT_EQ(marks->numMarks > before, c.marks);
        if (c.marks) {
            EXPECT_NE(wheel(RR).lastSkidmark, -1);
            EXPECT_GT(wheel(RR).wheelSlipAmountSideways, wheel(RR).startSlipValue);
        } else {
            EXPECT_EQ(wheel(RR).lastSkidmark, -1);
        }
    }
}

TEST_F(VX_WheelColliderSkidTest, ConsecutiveMarksOfAWheelFormOneTrail) {
    slide({8.0f, 0.0f, 8.0f}, 4);
    const int last = wheel(RR).lastSkidmark;
    ASSERT_NE(last, -1);
    const auto& s = marks->section(last);
    ASSERT_NE(s.lastIndex, -1);
    const auto& before = marks->section(s.lastIndex);
    // The predecessor lies behind along the travel and the trail has its width.
    EXPECT_GT(glm::length(s.pos - before.pos), 0.05f);
    EXPECT_NEAR(glm::length(s.posl - s.posr), marks->markWidth, 1e-4f);
    EXPECT_NEAR(s.pos.y, marks->groundOffset, 0.02f);
}

TEST(VX_WheelColliderSkidRing, RingWrapsAndBreaksTrailsWhosePredecessorWasOverwritten) {
    engine::Engine e;
    e.registerScene(0, {"Ring", {}});
    e.loadSceneNow(0);
    auto& store = e.scene().createObject("Skidmarks").addComponent<VX_Skidmarks>();
    store.maxMarks = 4;
    store.awake();
    EXPECT_EQ(store.AddSkidMark({0, 0, 0}, {0, 1, 0}, -0.1f, -1), -1);  // negative: nothing added
    int last = -1;
    for (int i = 0; i < 6; ++i) last = store.AddSkidMark({0, 0, float(i)}, {0, 1, 0}, 3.0f, last);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(store.numMarks, 6);
    EXPECT_FLOAT_EQ(store.section(5).intensity, 1.0f);  // cut to 1
    EXPECT_TRUE(store.joinsLiveSection(5));    // continues 4
    EXPECT_FALSE(store.joinsLiveSection(2));   // continues 1, overwritten by 5
    // The trail runs along +z, so its edges lie across it along x.
    EXPECT_NEAR(std::abs(store.section(5).posl.x - store.section(5).posr.x), store.markWidth, 1e-5f);
}

TEST(VX_WheelColliderTerrain, TextureMixOfTheCellUnderAPoint) {
    engine::Engine e;
    e.registerScene(0, {"Terrain", {}});
    e.loadSceneNow(0);
    EXPECT_FALSE(game::TerrainSurface::GetTextureMix(e.scene(), {1, 0, 1}));  // no terrain
    auto& o = e.scene().createObject("Terrain");
    o.transform().setPosition({-10.0f, 0.0f, -10.0f});
    auto& t = o.addComponent<game::TerrainSurface>();
    t.size = {20.0f, 0.0f, 20.0f};
    t.resize(4, 4, 2);
    t.setWeights(3, 1, {0.2f, 0.8f});  // x in [5, 10), z in [-5, 0)
    const auto mix = game::TerrainSurface::GetTextureMix(e.scene(), {7.0f, 0.0f, -2.0f});
    ASSERT_TRUE(mix);
    EXPECT_EQ(*mix, (std::vector<float>{0.2f, 0.8f}));
    EXPECT_EQ(game::TerrainSurface::GetMainTexture(e.scene(), {7.0f, 0.0f, -2.0f}), 1);
    EXPECT_EQ(game::TerrainSurface::GetMainTexture(e.scene(), {-9.0f, 0.0f, -9.0f}), 0);
    EXPECT_FALSE(game::TerrainSurface::GetTextureMix(e.scene(), {11.0f, 0.0f, 0.0f}));  // off the map
}

}  // namespace
