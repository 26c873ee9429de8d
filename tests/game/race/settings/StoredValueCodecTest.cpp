/*
 * Pins how booleans and colours are kept in a SettingsStore and how they are read back. Booleans
 * are integers; a colour is Base64 text holding a tag byte and then little-endian floats. Each
 * test opens its own in-memory store and pairs the codec with raw setInt, getInt, setString or
 * getString calls where the stored form itself matters. An absent key quietly gives the caller's
 * default, while a colour record that is present but unreadable gives all zeros and one error
 * naming the key.
 */
#include "game/race/settings/StoredValueCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Color;
using engine::LogCapture;
using engine::SettingsStore;
using game::StoredValueCodec;

namespace {

struct BoolCase {
    std::optional<int32_t> stored;  // nullopt: key absent
    bool def;
    bool expected;
};

// A stored value overrides the default even when it is neither 0 nor 1: 2 and -1 read as false
// with a default of true. Only an absent key falls back to the default.
TEST(StoredValueCodec, BooleansAreTrueOnlyForAStoredOne) {
    const std::vector<BoolCase> cases{
        {std::nullopt, true, true}, {std::nullopt, false, false}, {1, false, true}, {0, true, false},
        {2, true, false},           {-1, true, false},
    };
    auto store = SettingsStore::openInMemory();
    for (const BoolCase& c : cases) {
        // Clears the value left by the case before, or the cases with nothing stored would not see
        // an absent key.
        store->deleteAll();
        if (c.stored) store->setInt("flag", *c.stored);
        EXPECT_EQ(StoredValueCodec::getBool(*store, "flag", c.def), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.def;
    }
}

TEST(StoredValueCodec, BooleansAreStoredAsOneAndZero) {
    auto store = SettingsStore::openInMemory();
    StoredValueCodec::setBool(*store, "on", true);
    StoredValueCodec::setBool(*store, "off", false);
    // The fallback of -1 is neither of the two stored values, so a key that was never written
    // cannot pass for false.
    EXPECT_EQ(store->getInt("on", -1), 1);
    EXPECT_EQ(store->getInt("off", -1), 0);
    // Each default is the opposite of what was stored, so a read that missed the key would give
    // the wrong answer.
    EXPECT_TRUE(StoredValueCodec::getBool(*store, "on", false));
    EXPECT_FALSE(StoredValueCodec::getBool(*store, "off", true));
}

// Comparing bits is stricter than comparing floats: -0.0f == 0.0f is true, yet the two differ in
// their sign bit.
std::vector<uint32_t> bitsOf(const Color& c) {
    return {std::bit_cast<uint32_t>(c.r), std::bit_cast<uint32_t>(c.g), std::bit_cast<uint32_t>(c.b),
            std::bit_cast<uint32_t>(c.a)};
}

// The values are ones that a decimal text or a clamp to 0..1 would damage: negative zero, a
// denormal, the largest float and infinity.
TEST(StoredValueCodec, ColoursReadBackBitForBit) {
    const std::vector<Color> colours{
        {0.1f, -0.0f, 1e-30f, 1.0f},
        {std::numeric_limits<float>::denorm_min(), -2.5f, std::numeric_limits<float>::max(),
         std::numeric_limits<float>::infinity()},
        {0.0f, 0.0f, 0.0f, 0.0f},
    };
    LogCapture cap;
    auto store = SettingsStore::openInMemory();
    for (const Color& c : colours) {
        StoredValueCodec::setColor(*store, "paint", c);
        EXPECT_EQ(bitsOf(StoredValueCodec::getColor(*store, "paint", {9, 9, 9, 9})), bitsOf(c));
    }
    EXPECT_TRUE(cap.lines().empty());
}

// One tag byte and four floats make 17 bytes, five groups of three and two left over, hence 24
// characters with a single = at the end. Writing and reading are checked separately against the
// fixed text, so a change made to both sides alike still fails.
TEST(StoredValueCodec, ColourTextIsTaggedLittleEndianFloatsInBase64) {
    // Bytes: 00 | 00 00 80 3F (1.0) | 00 00 00 00 (0.0) | 00 00 00 3F (0.5) | 00 00 80 3F (1.0).
    // In threes: 000000 80 3F00 000000 000000 3F0000 803F -> AAAA gD8A AAAA AAAA PwAA gD8=
    const std::string expected = "AAAAgD8AAAAAAAAAPwAAgD8=";
    auto store = SettingsStore::openInMemory();
    StoredValueCodec::setColor(*store, "paint", {1.0f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(store->getString("paint"), expected);

    store->setString("saved", expected);
    EXPECT_EQ(StoredValueCodec::getColor(*store, "saved", {}), (Color{1.0f, 0.0f, 0.5f, 1.0f}));
    // A record with a fifth float is still a colour: the first four count.
    store->setString("longer", "AAAAgD8AAAAAAAAAPwAAgD8AAOBA");
    // The 28 characters hold 21 bytes, the tag and five floats. Extra floats are therefore
    // ignored, while too few are an error.
    EXPECT_EQ(StoredValueCodec::getColor(*store, "longer", {}), (Color{1.0f, 0.0f, 0.5f, 1.0f}));
}

struct BadRecord {
    const char* what;
    std::string text;
    std::string error;  // the exact line, "%" standing for the key
};

// The checks give three different messages: text that is not Base64 or does not hold a tag plus
// whole floats is corrupt, a tag other than 0 is not a Float array, and a sound record with fewer
// than four floats is too short. Four bytes are corrupt because three remain after the tag; nine
// bytes are two whole floats and so get the last message.
TEST(StoredValueCodec, UnreadableColourRecordsReadAsZeroAndNameTheKey) {
    const std::string corrupt = "Corrupt preference file for %";
    const std::vector<BadRecord> cases{
        {"three floats and a half", "AAAAgD8AAAAAAAAAPwAAgA==", corrupt},
        {"four bytes", "AAECAw==", corrupt},
        {"nothing at all", "", corrupt},
        {"not Base64", "not base64!", corrupt},
        {"length not a multiple of four", "AAAAgD8AAAAAAAAAPwAAgD8", corrupt},
        {"padding inside the text", "AA==AAAA", corrupt},
        {"only padding", "====", corrupt},
        {"whitespace", "AAAAgD8AAAAA AAAAPwAAgD8=", corrupt},
        {"tag 1", "AQAAAAAAAAAAAAAAAAAAAAA=", "% is not a Float array"},
        {"two floats", "AAAAgD8AAIA/", "% holds 2 float(s), too few for a colour; it reads as all zeros"},
        {"tag alone", "AA==", "% holds 0 float(s), too few for a colour; it reads as all zeros"},
    };
    auto store = SettingsStore::openInMemory();
    const std::string key = "car.paint";
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.what);
        store->setString(key, c.text);
        LogCapture cap;
        // The default differs from zero in every channel, so the result shows that a bad record
        // does not fall back to it.
        EXPECT_EQ(StoredValueCodec::getColor(*store, key, {0.2f, 0.4f, 0.6f, 0.8f}), Color{});
        std::string line = c.error;
        // Each expected text has to contain a %, as replace() throws when find() comes back
        // empty-handed. The first becomes, for example, "Corrupt preference file for car.paint".
        line.replace(line.find('%'), 1, key);
        // Comparing the whole list demands exactly one error with exactly this wording.
        EXPECT_EQ(cap.errors(), std::vector<std::string>{line});
    }
}

// The key exists but holds an integer, so it counts as a damaged colour and not as an absent one,
// and the default is not used.
TEST(StoredValueCodec, AColourKeyHoldingANumberIsCorrupt) {
    auto store = SettingsStore::openInMemory();
    store->setInt("paint", 3);
    LogCapture cap;
    EXPECT_EQ(StoredValueCodec::getColor(*store, "paint", {1, 1, 1, 1}), Color{});
    EXPECT_EQ(cap.errors(), std::vector<std::string>{"Corrupt preference file for paint"});
}

TEST(StoredValueCodec, AnAbsentColourIsTheDefaultQuietly) {
    auto store = SettingsStore::openInMemory();
    LogCapture cap;
    const Color def{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(StoredValueCodec::getColor(*store, "paint", def), def);
    EXPECT_TRUE(cap.lines().empty());
}

}  // namespace
