// The adaptive scale of the 3D picture, without GL: steps down while frames run over
// the budget, back up when they have room, never out of its range, and never for levels
// without a range.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Quality.h"
#include "engine/render/ResolutionScale.h"

namespace {

using engine::ResolutionScale;

void frames(ResolutionScale& r, int n, double ms) {
    for (int i = 0; i < n; ++i) r.frameTook(ms);
}

TEST(ResolutionScales, SlowFramesStepTheScaleDownToTheBottomOfTheRangeAndFastOnesBackUp) {
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    frames(r, ResolutionScale::kSettleFrames - 1, 30.0);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "waits to see what the scale costs";
    r.frameTook(30.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.95f);
    frames(r, ResolutionScale::kSettleFrames * 20, 30.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.7f) << "and no lower";

    frames(r, ResolutionScale::kSettleFrames, 5.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.75f);
    frames(r, ResolutionScale::kSettleFrames * 20, 5.0);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "and no higher";
}

TEST(ResolutionScales, FramesWithinTheBudgetKeepTheScaleAndFixedLevelsNeverMove) {
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    frames(r, ResolutionScale::kSettleFrames * 3, 30.0);
    const float reached = r.scale();
    ASSERT_LT(reached, 1.0f);
    // 14.5 ms: inside the budget but without room for a larger picture.
    frames(r, ResolutionScale::kSettleFrames * 10, 14.5);
    EXPECT_FLOAT_EQ(r.scale(), reached);
    r.frameTook(std::nan(""));
    r.frameTook(-3.0);
    EXPECT_FLOAT_EQ(r.scale(), reached) << "nonsense frame times are ignored";
    for (int i = 0; i < ResolutionScale::kSettleFrames * 3; ++i) {
        r.frameTook(14.5);
        if (i % 10 == 0) r.frameTook(900.0);
    }
    EXPECT_FLOAT_EQ(r.scale(), reached) << "stalls now and then (loading) do not shrink the picture";

    // A level without a range stays at its scale however slow the frames.
    ResolutionScale fixed;
    fixed.setRange(0.75f, 0.75f);
    frames(fixed, 500, 100.0);
    EXPECT_FALSE(fixed.adaptive());
    EXPECT_FLOAT_EQ(fixed.scale(), 0.75f);
    // Moving from an adaptive range to a fixed one takes the fixed scale at once.
    r.setRange(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

TEST(ResolutionScales, OnlyTheMediumLevelAdaptsAndItsRangeStaysNearTheFullPicture) {
    for (int level = 0; level < engine::Quality::kLevels; ++level) {
        const engine::QualityPreset& p = engine::Quality::preset(level);
        if (level == 3) {
            EXPECT_GE(p.minRenderScale, 0.7f) << p.name;
            EXPECT_LT(p.minRenderScale, p.renderScale) << p.name;
        } else {
            EXPECT_EQ(p.minRenderScale, 0.0f) << p.name << " keeps a fixed scale";
        }
    }
}

}  // namespace
