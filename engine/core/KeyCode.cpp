/*
 * Translates between key values and their names through one table indexed by the enumerator's
 * value, so both directions agree with each other.
 */
#include "engine/core/KeyCode.h"

#include <array>

namespace engine {
namespace {

// F12 must stay the last enumerator; a key added after it would fall outside the table and be
// named "None".
constexpr KeyCode kLast = KeyCode::F12;
constexpr size_t kKeyCount = static_cast<size_t>(kLast) + 1;

// Indexed by the enumerator's value; the order must follow the enumeration.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames{
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

static_assert(static_cast<size_t>(KeyCode::Z) - static_cast<size_t>(KeyCode::A) == 25);
static_assert(static_cast<size_t>(KeyCode::Digit9) - static_cast<size_t>(KeyCode::Digit0) == 9);

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view keyName(KeyCode key) {
    // A negative value turns into a huge size_t, so the single upper bound rejects it too.
    const auto i = static_cast<size_t>(key);
    return i < kKeyCount ? kNames[i] : kNames[0];
}

KeyCode keyFromName(std::string_view name) {
    // Scans linearly from None upwards; no entry is empty, so "" fails every length check and
    // falls through to None.
    for (size_t i = 0; i < kKeyCount; ++i)
        if (equalsIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace engine
