#pragma once
// A scripted session for tests that drive the real loop: named steps run one after the
// other, each polled once per frame until it reports that it is done. A step that is not
// done within its real-time limit fails the script, so a stuck game ends the run with
// the step's name instead of hanging it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rendertest {

class RoundScript {
public:
    // `poll` is called every frame from the first one the step is current on; it returns
    // true once the step is done. The limit is in real seconds from the step's first poll.
    void add(std::string name, std::function<bool()> poll, double limitSeconds = 30.0) {
        steps_.push_back({std::move(name), std::move(poll), limitSeconds});
    }

    // Polls the current step (and, when it finishes, the next one on the next frame).
    // Returns true once the script has ended, finished or failed.
    bool frame(double realNow) {
        if (ended()) return true;
        Step& step = steps_[next_];
        if (stepStarted_ < 0.0) stepStarted_ = realNow;
        if (step.poll()) {
            ++next_;
            stepStarted_ = -1.0;
        } else if (realNow - stepStarted_ > step.limitSeconds) {
            failedStep_ = step.name;
        }
        return ended();
    }

    bool ended() const { return failed() || next_ >= steps_.size(); }
    bool failed() const { return !failedStep_.empty(); }
    bool finished() const { return !failed() && next_ >= steps_.size(); }
    // The step that ran out of time, or the one the script stopped at.
    std::string stoppedAt() const {
        if (failed()) return failedStep_;
        return next_ < steps_.size() ? steps_[next_].name : std::string("(the end)");
    }

private:
    struct Step {
        std::string name;
        std::function<bool()> poll;
        double limitSeconds;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
    double stepStarted_ = -1.0;
    std::string failedStep_;
};

}  // namespace rendertest
