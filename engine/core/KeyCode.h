#pragma once
// Physical keys of a desktop keyboard, named for authored key bindings ("Space", "I",
// "LeftShift", "F5"). None is "no key": bindings that should not react to anything.
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// The key's name: letters "A".."Z", digits "0".."9", "Space", "Return", "Escape", "Tab",
// "Backspace", "UpArrow".."RightArrow", "LeftShift", "RightControl", "LeftAlt", "F1".."F12",
// "None". Values outside the enumeration are named "None".
std::string_view keyName(KeyCode key);
// The key of a name as keyName writes it, compared without regard to ASCII letter case
// ("space" and "SPACE" are Space). Unknown names and "" give None.
KeyCode keyFromName(std::string_view name);

}  // namespace engine
