#pragma once
// The adaptive scale of the 3D picture: within a quality level's range it drops when
// frames run over the budget and climbs back a step when they have room again, so
// a slow machine keeps its frame rate with a slightly softer picture instead of a
// stutter. The interface is always drawn at the window's full resolution on top.
//
// A smaller picture has a fixed price: it is copied up to the window's size every frame.
// Where that copy costs as much as the pixels it saves (a software rasteriser, or frames
// bound by the processor rather than by drawing), stepping down makes frames no faster.
// So leaving the top of the range is a trial, made at the bottom of the range where the
// saving is largest: unless the frames there are clearly faster than those before, the
// scale returns to the top and stays there for a while before it tries again. A trial is
// judged by the median frame on either side, so one hitch does not decide it, and a failed
// trial holds the top for kFirstHoldFrames, twice as long after each further failure up
// to kHoldFrames: a machine where smaller pictures never pay stops trying, one where a
// trial was unlucky tries again soon. After a trial that paid, the scale climbs back a
// step at a time as frames have room.
//
// It only moves when it is told how long frames take (frameTook), which the windowed run
// loop does outside screenshot runs; pictures drawn without that (tests, screenshots)
// stay at the top of the range and so come out the same every time.
#include <array>

namespace engine {

class ResolutionScale {
public:
    static constexpr float kStep = 0.05f;
    static constexpr double kBudgetMs = 1000.0 / 60.0;
    // A change needs this many frames at the current scale first, so that the average
    // shows what the scale costs before the next step.
    static constexpr int kSettleFrames = 20;
    // A trial step down must bring the median frame under this share of the top's median.
    static constexpr double kTrialMustSave = 0.97;
    // How long the scale stays at the top after the first trial that did not pay (5 s at
    // 60 Hz), and at the most after repeated ones (30 s).
    static constexpr int kFirstHoldFrames = 300;
    static constexpr int kHoldFrames = 1800;

    // The range to keep to (clamped to 0.25..1, min <= max). Outside it the scale moves to
    // the nearest end at once; a new range forgets the frames measured so far.
    void setRange(float min, float max);
    float min() const { return min_; }
    float max() const { return max_; }
    float scale() const { return scale_; }
    bool adaptive() const { return min_ < max_; }

    // A frame took this long from the one before (milliseconds). Single frames over a
    // quarter second are stalls and do not count.
    void frameTook(double ms);
    // Frames left during which the scale stays at the top after a trial that did not pay.
    int holdingFrames() const { return holdFrames_; }

private:
    void moveTo(float next);
    double recentMedianMs() const;

    float min_ = 1.0f, max_ = 1.0f, scale_ = 1.0f;
    double averageMs_ = 0.0;
    int framesAtScale_ = 0;
    // The last kSettleFrames frame times at the current scale, oldest overwritten first.
    std::array<double, kSettleFrames> recentMs_{};
    double topMedianMs_ = 0.0;  // the median at the top when the trial step was taken
    bool trial_ = false;        // the current scale is a trial step down from the top
    int holdFrames_ = 0;
    int nextHoldFrames_ = kFirstHoldFrames;
};

}  // namespace engine
