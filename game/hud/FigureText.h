#pragma once
// Numbers as the results screen writes and reads them: fixed-point with a set count of
// decimals (halves rounded away from zero, always '.' as the decimal point), and the
// reverse for a figure that counts up to what was written.
#include <string>

namespace game::hud {

// "F0", "F1", "F2" style: 0.5 with 2 decimals is "0.50", 9.87 with 1 is "9.9".
std::string fixed(double value, int decimals);

// Surrounding white space, an optional sign, digits with ',' thousands separators and an
// optional fraction after '.'. False (value untouched) for anything else.
bool parseFigure(const std::string& text, float& value);

}  // namespace game::hud
