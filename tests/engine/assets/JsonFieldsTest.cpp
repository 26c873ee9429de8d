/*
 * Feeds small JSON texts to the field readers and checks which values each type accepts and which
 * it refuses. Most tests are tables passed to check(), which reads each row into a sentinel and
 * compares the result. A refused value must leave the target untouched and give a reason.
 * Enumerations go through a separate reader that takes the list of names, so they have their own
 * loop.
 */
#include "engine/assets/JsonFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;
using engine::KeyCode;
using engine::LayerMask;
namespace jf = engine::json_fields;

namespace {

// One JSON text, and either the value it must read as or nothing (it must be refused).
template <class T>
struct Case {
    const char* json;
    bool ok;
    // Has a default so that refused rows can leave it out; check() looks at it only when ok is
    // true.
    T expected{};
};

// Every case is read into a sentinel; refused cases must leave it alone and say why.
template <class T>
void check(const std::vector<Case<T>>& cases, const T& sentinel) {
    for (const Case<T>& c : cases) {
        // Reset for every row, so a value written by one case cannot hide a missing write in the
        // next.
        T out = sentinel;
        std::string why;
        const bool ok = jf::read(nlohmann::json::parse(c.json), out, why);
        EXPECT_EQ(ok, c.ok) << c.json << " (" << why << ")";
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.json;
        } else {
            EXPECT_EQ(out, sentinel) << c.json;
            EXPECT_FALSE(why.empty()) << c.json;
        }
    }
}

// A decimal point is fine as long as the value is whole, so 80.0 reads as 80 and 80.5 is refused.
// Both ends of the range are tested along with the first number beyond each. The lowest is written
// as a subtraction because 2147483648 does not fit in an int literal.
TEST(JsonFields, IntegersMustBeWholeAndFitIn32Bits) {
    check<int>({{"80", true, 80},
                {"80.0", true, 80},
                {"-5", true, -5},
                {"2147483647", true, 2147483647},
                {"-2147483648", true, -2147483647 - 1},
                {"2147483648", false},
                {"-2147483649", false},
                {"80.5", false},
                {"\"80\"", false},
                {"true", false},
                {"null", false}},
               -99);
}

// A float field also takes whole numbers, but 1e39 is refused because the largest float is about
// 3.4e38.
TEST(JsonFields, FloatsBoolsAndStringsTakeOnlyTheirOwnKind) {
    check<float>({{"0.25", true, 0.25f},
                  {"3", true, 3.0f},
                  {"-1e3", true, -1000.0f},
                  {"1e39", false},
                  {"\"1\"", false},
                  {"false", false},
                  {"[1]", false}},
                 -99.0f);
    // With true as the sentinel, the accepted false row proves that the value is really written.
    check<bool>({{"true", true, true}, {"false", true, false}, {"1", false}, {"\"true\"", false}, {"null", false}},
                true);
    check<std::string>({{"\"Vertical\"", true, "Vertical"}, {"\"\"", true, ""}, {"5", false}, {"null", false}},
                       "sentinel");
}

TEST(JsonFields, ColoursAreListsOrObjectsWithAlphaDefaultingToOne) {
    // No expected colour uses 9, so an untouched target cannot be mistaken for a colour that was
    // read.
    const Color sentinel{9, 9, 9, 9};
    check<Color>({{"[1, 0.5, 0, 0.25]", true, {1, 0.5f, 0, 0.25f}},
                  {"[1, 0.5, 0]", true, {1, 0.5f, 0, 1}},
                  {R"({"r": 0.1, "g": 0.2, "b": 0.3, "a": 0.4})", true, {0.1f, 0.2f, 0.3f, 0.4f}},
                  {R"({"b": 0.3, "g": 0.2, "r": 0.1})", true, {0.1f, 0.2f, 0.3f, 1}},
                  {"[1, 2]", false},
                  {"[1, 2, 3, 4, 5]", false},
                  {"[1, \"x\", 0]", false},
                  {R"({"r": 1, "g": 1})", false},
                  {R"({"r": 1, "g": 1, "b": "blue"})", false},
                  {"\"red\"", false}},
                 sentinel);
}

// Names combine into bits: Default is bit 0 and UI is bit 5, so the pair gives 1 | 32 = 33. As a
// number, a mask may go up to 4294967295, which has all 32 bits set; one more is refused.
TEST(JsonFields, LayerMasksAreBitsOrLayerNamesKnownAtLoadTime) {
    const LayerMask sentinel{0xABu};
    check<LayerMask>({{"256", true, {256u}},
                      {"0", true, {0u}},
                      {"4294967295", true, LayerMask::all()},
                      {R"(["Default", "UI"])", true, {1u | 32u}},
                      {"[]", true, {0u}},
                      {"-1", false},
                      {"4294967296", false},
                      {"1.5", false},
                      {R"(["Default", "NoSuchLayer"])", false},
                      {"[5]", false},
                      {"\"UI\"", false}},
                     sentinel);

    // A name means the layer of that name when the asset loads, whichever number that is.
    const std::string before = engine::layers::name(21);
    // Layer names are shared by the whole process, so the old name is put back at the end to keep
    // other tests unaffected.
    engine::layers::setName(21, "ProbeLayer");
    LayerMask out;
    std::string why;
    EXPECT_TRUE(jf::read(nlohmann::json::parse(R"(["ProbeLayer"])"), out, why)) << why;
    EXPECT_EQ(out, LayerMask::of(21));
    engine::layers::setName(21, before);
}

// Key names match without regard to case, as "leftshift" shows, and a digit key is written as a
// string: "7" is a key, while the bare number 32 is refused.
TEST(JsonFields, KeysAreNamedAndUnknownNamesAreRefused) {
    check<KeyCode>({{"\"Space\"", true, KeyCode::Space},
                    {"\"leftshift\"", true, KeyCode::LeftShift},
                    {"\"F12\"", true, KeyCode::F12},
                    {"\"7\"", true, KeyCode::Digit7},
                    {"\"None\"", true, KeyCode::None},
                    {"\"Spcae\"", false},
                    {"\"\"", false},
                    {"32", false}},
                   KeyCode::X);
}

// Null and the empty string both read as a reference with an empty name. The name is only stored
// here, not checked against existing content.
TEST(JsonFields, ContentRefsAreNamesOrNull) {
    const engine::TemplateRef sentinel{"Sentinel"};
    check<engine::TemplateRef>({{"\"Car_Sedan\"", true, {"Car_Sedan"}},
                                {"null", true, {""}},
                                {"\"\"", true, {""}},
                                {"3", false},
                                {"{}", false}},
                               sentinel);
}

TEST(JsonFields, EnumerationsAreNamesOrNumbersInRange) {
    struct EnumCase {
        const char* json;
        int expected;  // -1: refused
    };
    const std::vector<EnumCase> cases{{"\"Fast\"", 1}, {"\"Slow\"", 0}, {"2", 2},         {"1.0", 1},
                                      {"3", -1},       {"-1", -1},      {"\"fast\"", -1}, {"null", -1}};
    for (const EnumCase& c : cases) {
        // -7 is neither a valid index nor the -1 that marks a refused row, so an unwanted write
        // shows up.
        int out = -7;
        std::string why;
        const bool ok = jf::readEnumIndex(nlohmann::json::parse(c.json), {"Slow", "Fast", "Warp"}, out, why);
        EXPECT_EQ(ok, c.expected >= 0) << c.json;
        EXPECT_EQ(out, c.expected >= 0 ? c.expected : -7) << c.json;
        if (!ok) {
            // The reason must list the allowed names in order, so whoever wrote the file can see
            // what to choose from. Unlike key names, these are case-sensitive: "fast" is refused.
            EXPECT_NE(why.find("Slow, Fast, Warp"), std::string::npos) << why;
        }
    }
}

}  // namespace
