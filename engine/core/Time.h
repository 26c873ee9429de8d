#pragma once
// The loop's clocks. Scaled time follows the time scale and the delta cap; real time
// is the loop's own clock (wall time in a window, one frame delta per frame headless).
#include <cstdint>

namespace engine {

class Time {
public:
    // Duration of the current frame in scaled seconds, or the physics step length while
    // a physics step runs.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Scaled seconds since start-up (during a physics step: the step's own time).
    double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsStepCount() const { return stepCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    float timeScale() const { return timeScale_; }
    // Negative, NaN and infinite scales are refused (the scale stays as it was).
    bool setTimeScale(float scale);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Physics step length in seconds; refused unless finite and within 0.0001..1.
    bool setFixedDeltaTime(float seconds);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    bool setMaximumDeltaTime(float seconds);

private:
    friend class Engine;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double realtime_ = 0.0;
    double levelLoadTime_ = 0.0;
    double accumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t stepCount_ = 0;
    bool inPhysicsStep_ = false;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
