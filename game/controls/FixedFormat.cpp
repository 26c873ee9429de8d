#include "game/controls/FixedFormat.h"

#include <charconv>

namespace game {

std::string FixedFormat(float value, int decimals) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // Only values beyond about 1e38 with many decimals could overflow the buffer.
    if (ec != std::errc{}) return value < 0.0f ? "-inf" : "inf";
    return std::string(buf, end);
}

}  // namespace game
