// Quality presets and the Quality service (no GL).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Quality.h"

namespace {

using engine::Quality;

TEST(QualityLevels, PresetsAreNamedAndEachSpendsAtLeastAsMuchAsTheOneBelow) {
    EXPECT_EQ(Quality::names(),
              (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
    for (int i = 1; i < Quality::kLevels; ++i) {
        const auto& lo = Quality::preset(i - 1);
        const auto& hi = Quality::preset(i);
        EXPECT_GE(hi.pixelLights, lo.pixelLights) << hi.name;
        EXPECT_GE(hi.particleShare, lo.particleShare) << hi.name;
        EXPECT_GE(hi.renderScale, lo.renderScale) << hi.name;
        EXPECT_GE(hi.blobShadows, lo.blobShadows) << hi.name;
        EXPECT_GE(hi.bloom, lo.bloom) << hi.name;
        EXPECT_GE(hi.lensFlares, lo.lensFlares) << hi.name;
    }
    EXPECT_FALSE(Quality::preset(0).blobShadows);
    EXPECT_TRUE(Quality::preset(5).bloom && Quality::preset(5).lensFlares);
    EXPECT_EQ(Quality::preset(0).renderScale, 0.5f);
    EXPECT_EQ(Quality::preset(99).name, "Fantastic") << "out-of-range lookups clamp";
}

TEST(QualityLevels, LevelsParseFromTheCommandLinesWords) {
    struct Case {
        const char* text;
        std::optional<int> level;
    } cases[] = {{"low", 1},   {"medium", 3}, {"HIGH", 5},       {"fastest", 0}, {"Beautiful", 4},
                 {"2", 2},     {"6", {}},     {"ultra", {}},     {"", {}},       {"-1", {}}};
    for (const Case& c : cases) EXPECT_EQ(Quality::parseLevel(c.text), c.level) << c.text;
}

TEST(QualityLevels, SettingALevelClampsWithOneWarningAndRaisesChangedOnlyOnChange) {
    Quality q;
    EXPECT_EQ(q.level(), 3);
    std::vector<int> changes;
    q.changed.subscribe([&](int l) { changes.push_back(l); });
    engine::LogCapture log;
    q.setLevel(3);
    q.setLevel(9);
    q.setLevel(0);
    EXPECT_EQ(changes, (std::vector<int>{5, 0}));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(q.current().name, "Fastest");
}

// Rough surfaces (asphalt, grass) cover most of a race picture with a faint, broad
// highlight: the cheaper levels work it out per vertex and drop their sky reflection,
// while glossy paint and glass keep both at every level that has them.
TEST(QualityLevels, RoughMaterialsAreShadedMoreCheaplyBelowTheTopLevels) {
    using engine::Highlight;
    struct Case {
        int level;
        float smoothness, reflection;
        Highlight highlight;
        bool reflects;
    } cases[] = {
        {3, 0.1f, 0.0f, Highlight::PerVertex, false},   // asphalt at medium
        {3, 0.3f, 0.4f, Highlight::PerVertex, false},   // a wet-looking but rough road: no sky
        {3, 0.31f, 0.4f, Highlight::PerPixel, true},    // just past rough
        {3, 0.6f, 0.15f, Highlight::PerPixel, true},    // car paint keeps everything
        {3, 0.0f, 0.0f, Highlight::None, false},        // grass: no highlight at all
        {2, 0.2f, 0.0f, Highlight::PerVertex, false},   // below medium too
        {2, 0.9f, 0.5f, Highlight::PerPixel, false},    // that level reflects nothing
        {1, 0.9f, 0.5f, Highlight::None, false},        // low: neither
        {4, 0.1f, 0.3f, Highlight::PerPixel, true},     // the top levels keep every detail
        {5, 0.3f, 0.2f, Highlight::PerPixel, true},
        {5, 0.6f, 0.0f, Highlight::PerPixel, false},    // nothing to reflect
    };
    for (const Case& c : cases) {
        const engine::SurfaceShading s = engine::surfaceShading(Quality::preset(c.level), c.smoothness, c.reflection);
        EXPECT_EQ(s.highlight, c.highlight) << "level " << c.level << " smoothness " << c.smoothness;
        EXPECT_EQ(s.reflection, c.reflects) << "level " << c.level << " smoothness " << c.smoothness;
    }
}

}  // namespace
