#include "engine/render/ResolutionScale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Over this share of the budget a step down, under this one a step up: the gap between
// them is wider than what one step changes, so the scale does not swing back and forth.
constexpr double kTooSlow = 0.96;
constexpr double kRoomToGrow = 0.80;
constexpr double kAverageWeight = 0.15;  // of the newest frame in the running average
constexpr double kStallMs = 250.0;

}  // namespace

void ResolutionScale::setRange(float min, float max) {
    max = std::clamp(std::isfinite(max) ? max : 1.0f, 0.25f, 1.0f);
    min = std::clamp(std::isfinite(min) ? min : max, 0.25f, max);
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    scale_ = std::clamp(scale_, min_, max_);
    if (!adaptive()) scale_ = max_;
    averageMs_ = 0.0;
    framesAtScale_ = 0;
    trial_ = false;
    holdFrames_ = 0;
    nextHoldFrames_ = kFirstHoldFrames;
}

double ResolutionScale::recentMedianMs() const {
    const size_t n = std::min(static_cast<size_t>(framesAtScale_), recentMs_.size());
    std::array<double, kSettleFrames> sorted = recentMs_;
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
    return n == 0 ? 0.0 : sorted[n / 2];
}

void ResolutionScale::moveTo(float next) {
    next = std::clamp(std::round(next / kStep) * kStep, min_, max_);  // no drift from repeated steps
    if (next == scale_) return;
    // Leaving the top is a trial that the frames after it must justify.
    trial_ = scale_ == max_ && next < max_;
    if (trial_) topMedianMs_ = recentMedianMs();
    scale_ = next;
    framesAtScale_ = 0;
}

void ResolutionScale::frameTook(double ms) {
    // A frame this long is a stall (loading, a dragged window), not what the scale costs.
    if (!adaptive() || !std::isfinite(ms) || ms <= 0.0 || ms > kStallMs) return;
    averageMs_ = framesAtScale_ == 0 ? ms : averageMs_ + (ms - averageMs_) * kAverageWeight;
    recentMs_[static_cast<size_t>(framesAtScale_) % recentMs_.size()] = ms;
    if (holdFrames_ > 0) --holdFrames_;
    if (++framesAtScale_ < kSettleFrames) return;
    if (trial_) {
        trial_ = false;
        if (recentMedianMs() >= topMedianMs_ * kTrialMustSave) {
            // The smaller picture did not pay for its copy: back to the full one for a while,
            // longer each time it fails again.
            scale_ = max_;
            framesAtScale_ = 0;
            holdFrames_ = nextHoldFrames_;
            nextHoldFrames_ = std::min(kHoldFrames, nextHoldFrames_ * 2);
            return;
        }
        nextHoldFrames_ = kFirstHoldFrames;
    }
    if (averageMs_ > kBudgetMs * kTooSlow) {
        // From the top the trial goes straight to the bottom of the range: the copy costs the
        // same at any smaller scale, so that is where a smaller picture has its best chance.
        if (scale_ < max_)
            moveTo(std::max(min_, scale_ - kStep));
        else if (holdFrames_ == 0)
            moveTo(min_);
    } else if (averageMs_ < kBudgetMs * kRoomToGrow)
        moveTo(std::min(max_, scale_ + kStep));
}

}  // namespace engine
