#pragma once
// Checks shared by the sound model's setters: a bad number is refused or clamped at the
// boundary with one log line naming the setting and its owner.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::audio {

enum class Checked { Taken, Clamped, Refused };

// NaN is refused; values outside lo..hi are clamped (infinities included, so an infinite
// hi accepts +infinity). `value` holds what to store unless refused.
inline Checked checkRange(float& value, float lo, float hi, std::string_view what, std::string_view owner) {
    if (std::isnan(value)) {
        log::error(std::string(what) + " of '" + std::string(owner) + "' refused: not a number");
        return Checked::Refused;
    }
    if (value < lo || value > hi) {
        const float given = value;
        value = value < lo ? lo : hi;
        log::warning(std::string(what) + " of '" + std::string(owner) + "' clamped from " + std::to_string(given) +
                     " to " + std::to_string(value));
        return Checked::Clamped;
    }
    return Checked::Taken;
}

}  // namespace engine::audio
