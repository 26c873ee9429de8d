// The adaptive scale of the 3D picture, without GL: steps down while frames run over
// the budget, back up when they have room, never out of its range, never for levels
// without a range, and not at all where a smaller picture does not make frames faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Quality.h"
#include "engine/render/ResolutionScale.h"

namespace {

using engine::ResolutionScale;

void frames(ResolutionScale& r, int n, double ms) {
    for (int i = 0; i < n; ++i) r.frameTook(ms);
}

// Frames whose time depends on the scale they are drawn at.
void frames(ResolutionScale& r, int n, const std::function<double(float)>& msAtScale) {
    for (int i = 0; i < n; ++i) r.frameTook(msAtScale(r.scale()));
}

// Drawing-bound frames: the time goes with the pixels drawn.
double fillBound(float scale) { return 40.0 * scale * scale; }

TEST(ResolutionScales, SlowFramesStepTheScaleDownToTheBottomOfTheRangeAndFastOnesBackUp) {
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
    frames(r, ResolutionScale::kSettleFrames - 1, fillBound);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "waits to see what the scale costs";
    r.frameTook(fillBound(1.0f));
    EXPECT_FLOAT_EQ(r.scale(), 0.7f) << "a trial at the bottom of the range";
    frames(r, ResolutionScale::kSettleFrames * 20, fillBound);
    EXPECT_FLOAT_EQ(r.scale(), 0.7f) << "it paid, and there is no lower";
    EXPECT_EQ(r.holdingFrames(), 0);

    frames(r, ResolutionScale::kSettleFrames, 5.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.75f);
    frames(r, ResolutionScale::kSettleFrames * 20, 5.0);
    EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "and no higher";
}

TEST(ResolutionScales, FramesWithinTheBudgetKeepTheScaleAndFixedLevelsNeverMove) {
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    frames(r, ResolutionScale::kSettleFrames * 3, fillBound);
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

// Where every smaller picture pays a fixed copy to the window's size (a software
// rasteriser) or the processor sets the pace, stepping down makes nothing faster: the
// trial step is undone and the full picture kept for a while, longer after each failure,
// then tried again.
TEST(ResolutionScales, AStepDownThatMakesFramesNoFasterIsUndoneAndRetriedLessAndLessOften) {
    struct Case {
        const char* what;
        std::function<double(float)> msAtScale;
    };
    const Case cases[] = {
        {"processor-bound: the same time at any scale", [](float) { return 30.0; }},
        {"a copy dearer than the pixels it saves", [](float s) { return 20.0 * s * s + (s < 1.0f ? 14.0 : 0.0); }},
        {"a saving within the noise", [](float s) { return s < 1.0f ? 29.5 : 30.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResolutionScale r;
        r.setRange(0.7f, 1.0f);
        frames(r, ResolutionScale::kSettleFrames, c.msAtScale);
        ASSERT_FLOAT_EQ(r.scale(), 0.7f) << "slow frames start a trial";
        int expectedHold = ResolutionScale::kFirstHoldFrames;
        for (int failure = 0; failure < 5; ++failure) {
            SCOPED_TRACE(failure);
            frames(r, ResolutionScale::kSettleFrames, c.msAtScale);
            EXPECT_FLOAT_EQ(r.scale(), 1.0f) << "the trial did not pay";
            EXPECT_EQ(r.holdingFrames(), expectedHold);
            float lowest = 1.0f;
            for (int i = 0; i + 1 < expectedHold; ++i) {
                r.frameTook(c.msAtScale(r.scale()));
                lowest = std::min(lowest, r.scale());
            }
            EXPECT_FLOAT_EQ(lowest, 1.0f) << "held at the full picture";
            EXPECT_EQ(r.holdingFrames(), 1);
            r.frameTook(c.msAtScale(r.scale()));
            ASSERT_FLOAT_EQ(r.scale(), 0.7f) << "then tried again as the hold ends";
            expectedHold = std::min(ResolutionScale::kHoldFrames, expectedHold * 2);
        }
        EXPECT_EQ(expectedHold, ResolutionScale::kHoldFrames) << "the hold grows to its longest";
    }
    // A new range forgets the hold: the next slow frames may try again at once.
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    frames(r, ResolutionScale::kSettleFrames * 2, 30.0);
    ASSERT_GT(r.holdingFrames(), 0);
    r.setRange(0.5f, 1.0f);
    EXPECT_EQ(r.holdingFrames(), 0);
    frames(r, ResolutionScale::kSettleFrames, 30.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
}

// A trial that pays keeps the smaller picture even when a few of its frames hitch (the
// machine is shared, a lamp switches on): the median decides, not a running average that
// one long frame drags up.
TEST(ResolutionScales, AFewLongFramesDoNotSpoilATrialThatPays) {
    ResolutionScale r;
    r.setRange(0.7f, 1.0f);
    frames(r, ResolutionScale::kSettleFrames, 24.0);
    ASSERT_FLOAT_EQ(r.scale(), 0.7f);
    for (int i = 0; i < ResolutionScale::kSettleFrames; ++i) r.frameTook(i % 5 == 4 ? 90.0 : 15.0);
    EXPECT_FLOAT_EQ(r.scale(), 0.7f);
    EXPECT_EQ(r.holdingFrames(), 0);
}

TEST(ResolutionScales, OnlyTheMediumLevelAdaptsAndItsRangeStaysNearTheFullPicture) {
    for (int level = 0; level < engine::Quality::kLevels; ++level) {
        const engine::QualityPreset& p = engine::Quality::preset(level);
        if (level == 3) {
            EXPECT_GE(p.minRenderScale, 0.6f) << p.name;
            EXPECT_LT(p.minRenderScale, p.renderScale) << p.name;
        } else {
            EXPECT_EQ(p.minRenderScale, 0.0f) << p.name << " keeps a fixed scale";
        }
    }
}

}  // namespace
