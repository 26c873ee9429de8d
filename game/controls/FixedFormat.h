#pragma once
// Numbers as the read-outs show them: fixed-point with a given number of decimals
// ("F0", "F1", "F2"), rounded to the nearest, with a '.' whatever the process locale.
#include <string>

namespace game {

std::string FixedFormat(float value, int decimals);

}  // namespace game
