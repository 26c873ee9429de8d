/*
 * Guards the clock settings: each setter refuses a bad value and keeps the old one, testing for
 * finite first because NaN would pass the range comparisons.
 */
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

bool Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) return false;
    timeScale_ = scale;
    return true;
}

bool Time::setFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0001f || seconds > 1.0f) return false;
    fixedDeltaTime_ = seconds;
    return true;
}

bool Time::setMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return false;
    maximumDeltaTime_ = seconds;
    return true;
}

}  // namespace engine
