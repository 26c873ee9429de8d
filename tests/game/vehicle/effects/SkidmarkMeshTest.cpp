// The shared skid-mark mesh: one quad per section joined to a live predecessor, its
// vertex layout, the ring overwriting its oldest section, rebuilds only in frames with new
// marks, and continuation indices that name no live section.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/VX_Skidmarks.h"
#include "game/vehicle/effects/SkidmarkMesh.h"

using game::VX_Skidmarks;

namespace {

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

struct SkidmarkMesh : ::testing::Test {
    SkidmarkMesh() {
        engine.registerScene(0, {"Marks", {}});
        engine.loadSceneNow(0);
        auto& o = engine.scene().createObject("Skidmarks");
        o.transform().setPosition({5.0f, 1.0f, 5.0f});
        marks = &o.addComponent<VX_Skidmarks>();
    }
    // A straight trail along +z of n sections, 0.5 m apart, starting at z0.
    int trail(int n, float z0 = 0.0f, float intensity = 1.0f) {
        int last = -1;
        for (int i = 0; i < n; ++i)
            last = marks->AddSkidMark({0.0f, 0.0f, z0 + 0.5f * static_cast<float>(i)}, kUp, intensity, last);
        return last;
    }
    const engine::Mesh& mesh() const { return *marks->markRenderer->mesh; }
    engine::Engine engine;
    VX_Skidmarks* marks = nullptr;
};

TEST_F(SkidmarkMesh, TheStoreDrawsOneDynamicMeshAtTheWorldOrigin) {
    engine.runFrames(1);
    ASSERT_TRUE(marks->markRenderer);
    EXPECT_EQ(marks->markRenderer->object().getComponent<VX_Skidmarks>(), marks);
    ASSERT_TRUE(marks->markRenderer->mesh);
    EXPECT_TRUE(mesh().dynamic());
    EXPECT_EQ(marks->transform().position(), glm::vec3(0.0f));
}

TEST_F(SkidmarkMesh, ATrailOfThreeSectionsIsTwoQuadsFromAZeroLengthStart) {
    marks->AddSkidMark({0, 0, 0}, kUp, 0.5f, -1);
    const int second = marks->AddSkidMark({0, 0, 1}, kUp, 1.0f, 0);
    marks->AddSkidMark({0, 0, 2}, kUp, 0.25f, second);
    engine::Mesh m;
    game::BuildSkidmarkMesh(*marks, m);
    ASSERT_EQ(m.vertexCount(), 8u);
    EXPECT_EQ(m.indices(), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
    const float half = marks->markWidth * 0.5f;
    const float y = marks->groundOffset;
    // First quad: the start's edges sit at the second section, so it has no length.
    EXPECT_EQ(m.positions()[0], glm::vec3(-half, y, 1.0f));
    EXPECT_EQ(m.positions()[1], glm::vec3(half, y, 1.0f));
    EXPECT_EQ(m.positions()[2], glm::vec3(-half, y, 1.0f));
    EXPECT_EQ(m.positions()[6], glm::vec3(-half, y, 2.0f));
    EXPECT_EQ(m.positions()[7], glm::vec3(half, y, 2.0f));
    // The intensity is the alpha of black vertices; each end keeps its own.
    EXPECT_EQ(m.colors()[0], (engine::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(m.colors()[3], (engine::Color{0, 0, 0, 1.0f}));
    EXPECT_EQ(m.colors()[7], (engine::Color{0, 0, 0, 0.25f}));
    EXPECT_EQ(m.uvs()[4], glm::vec2(0, 0));
    EXPECT_EQ(m.uvs()[7], glm::vec2(1, 1));
    for (const glm::vec3& n : m.normals()) EXPECT_EQ(n, kUp);
    for (const glm::vec4& t : m.tangents()) EXPECT_EQ(t, glm::vec4(-1, 0, 0, 1));
    EXPECT_TRUE(m.problem().empty());
}

TEST_F(SkidmarkMesh, TheSectionAfterTheRingIsFullOverwritesTheFirstAndItsOrphanIsNotDrawn) {
    ASSERT_EQ(marks->maxMarks, 1024);
    trail(1024, 0.0f);
    engine::Mesh m;
    game::BuildSkidmarkMesh(*marks, m);
    EXPECT_EQ(m.vertexCount(), 4u * 1023u) << "sections 1..1023 each join their predecessor";

    const int newest = marks->AddSkidMark({3.0f, 0.0f, 600.0f}, kUp, 1.0f, -1);  // the 1,025th
    EXPECT_EQ(newest, 1024);
    EXPECT_EQ(&marks->section(newest), &marks->skidmarks[0]);
    EXPECT_EQ(marks->skidmarks[0].pos.x, 3.0f);
    game::BuildSkidmarkMesh(*marks, m);
    // Section 1 continued section 0, which is gone: its quad would stretch to the new mark.
    EXPECT_EQ(m.vertexCount(), 4u * 1022u);
    for (const glm::vec3& p : m.positions()) EXPECT_LT(std::abs(p.x), 1.0f) << "nothing reaches the new mark";
    // Section 2 still continues section 1, the oldest one left, and is drawn.
    EXPECT_TRUE(marks->joinsLiveSection(2));
    EXPECT_FALSE(marks->joinsLiveSection(1));
}

TEST_F(SkidmarkMesh, TheMeshIsRebuiltAfterTheFrameOnlyWhenMarksWereAdded) {
    engine.runFrames(1);
    const uint64_t empty = mesh().version();
    trail(3);
    EXPECT_TRUE(marks->updated);
    engine.runFrames(1);
    EXPECT_FALSE(marks->updated);
    EXPECT_EQ(mesh().vertexCount(), 8u);
    const uint64_t built = mesh().version();
    EXPECT_GT(built, empty);
    engine.runFrames(3);
    EXPECT_EQ(mesh().version(), built) << "no new marks, no rebuild";
}

TEST_F(SkidmarkMesh, AContinuationThatNamesNoLiveSectionStartsANewTrail) {
    marks->maxMarks = 4;
    marks->awake();
    trail(6);  // sections 2..5 are live
    struct Case {
        const char* what;
        int lastIndex;
    } cases[] = {{"negative", -7}, {"not added yet", 99}, {"overwritten", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int added = marks->AddSkidMark({0, 0, 9}, kUp, 1.0f, c.lastIndex);
        ASSERT_NE(added, -1);
        EXPECT_EQ(marks->section(added).lastIndex, -1);
    }
    // The oldest live section is the one the new section replaces.
    const int oldest = marks->numMarks - marks->maxMarks;
    const int added = marks->AddSkidMark({0, 0, 9}, kUp, 1.0f, oldest);
    EXPECT_EQ(marks->section(added).lastIndex, -1);
    EXPECT_EQ(marks->section(marks->AddSkidMark({0, 0, 10}, kUp, 1.0f, added)).lastIndex, added)
        << "a live one is continued";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(marks->AddSkidMark({nan, 0, 0}, kUp, 1.0f, -1), -1);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, kUp, nan, -1), -1);
}

}  // namespace
