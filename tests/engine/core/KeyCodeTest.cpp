// Key names are what authored key bindings are written in, so they must round-trip exactly.
#include "engine/core/KeyCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::KeyCode;
using engine::keyFromName;
using engine::keyName;

namespace {

// Inserting into a set catches two keys that share a name, which would leave one of them
// impossible to bind by name.
TEST(KeyCode, EveryKeyHasADistinctNameThatReadsBack) {
    std::set<std::string> names;
    // Walks the enum by value, so it relies on the codes running without gaps from 0 to F12. A key
    // placed after F12 would escape the loop.
    for (int i = 0; i <= static_cast<int>(KeyCode::F12); ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string name(keyName(key));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    // The groups add up to 64, one name per pass. A key inserted before F12 makes this fail until
    // its group is raised.
    EXPECT_EQ(names.size(), 1u + 26u + 10u + 5u + 4u + 6u + 12u);
}

TEST(KeyCode, NamesOfTheDefaultBindings) {
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::Space, "Space"},
        {KeyCode::I, "I"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::Digit0, "0"},
        {KeyCode::F1, "F1"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::Return, "Return"},
        {KeyCode::None, "None"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(keyName(key), name);
}

TEST(KeyCode, LookupIgnoresLetterCaseAndGivesNoneForUnknownNames) {
    EXPECT_EQ(keyFromName("space"), KeyCode::Space);
    EXPECT_EQ(keyFromName("LEFTSHIFT"), KeyCode::LeftShift);
    EXPECT_EQ(keyFromName("f10"), KeyCode::F10);
    EXPECT_EQ(keyFromName("i"), KeyCode::I);
    // Near misses must not match: the whole name counts, so a space inside "Left Shift" or a bare
    // "Shift" gives None.
    for (const char* unknown : {"", "Spacebar", "F13", "Left Shift", "10", "Shift"})
        EXPECT_EQ(keyFromName(unknown), KeyCode::None) << unknown;
    // Codes below and above the named range still yield a printable name.
    EXPECT_EQ(keyName(static_cast<KeyCode>(-1)), "None");
    EXPECT_EQ(keyName(static_cast<KeyCode>(1000)), "None");
}

}  // namespace
