/*
 * Converts figures to fixed-point text and back without keeping any state; the words written for
 * non-finite values are not readable as figures.
 */
#include "game/hud/FigureText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game::hud {

std::string fixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Scaling first lets std::round settle halves: 0.125 with 2 decimals becomes 12.5, then 13,
    // then "0.13".
    const double scale = std::pow(10.0, decimals);
    // Figures come from floats, so value x 10^decimals is exact in a double and the
    // rounding below sees the true value.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    return buffer;
}

bool parseFigure(const std::string& text, float& value) {
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string digits;
    if (i < end && (text[i] == '+' || text[i] == '-')) digits += text[i++];
    bool anyDigit = false, point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            anyDigit = true;
        } else if (c == ',' && !point && anyDigit) {
            // Grouping is not checked, so "1,2,34" reads as 1234; a comma before the first digit
            // or after the point is refused.
            continue;  // thousands separator
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            return false;
        }
    }
    // Refuses empty text, a lone sign and a lone point, while ".5" and "5." pass.
    if (!anyDigit) return false;
    value = std::strtof(digits.c_str(), nullptr);
    return true;
}

}  // namespace game::hud
