/*
 * Turns booleans and colours into values the settings store can hold, and back. A boolean goes
 * straight through the store's integers. A colour is packed into a 17-byte record, written as
 * Base64 text, and on reading passes through decoding, a length check, a tag check and a count
 * check before its floats are taken. Setter and getter must agree on the byte layout, since saved
 * text outlives the run.
 */
#include "game/race/settings/StoredValueCodec.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game {
namespace {

// A colour record: one tag byte saying what the array holds, then the elements.
constexpr uint8_t kFloatArrayTag = 0;
// One tag byte and four floats of four bytes make 17 bytes, which encode to 24 characters.
constexpr size_t kColorRecordSize = 1 + 4 * 4;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 (RFC 4648 alphabet, '=' padding to a multiple of four characters).
std::string encodeBase64(const uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 17 bytes give (17 + 2) / 3 * 4 = 24 characters.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        // The last group may hold one or two bytes. For 17 bytes it starts at i = 15 with n = 2,
        // so the text ends in a single '='.
        const size_t n = size - i < 3 ? size - i : 3;
        uint32_t group = uint32_t{data[i]} << 16;
        if (n > 1) group |= uint32_t{data[i + 1]} << 8;
        if (n > 2) group |= uint32_t{data[i + 2]};
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

// Returns -1 for '=' as well, so padding anywhere but in the tail makes decodeBase64 reject the
// text.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Accepts only well-formed text: whole groups of four, alphabet characters, and at most two '='
// at the very end. The unused low bits of a final partial group are ignored.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding shortens only the last group. With one '=' it has 3 digits and yields 2 bytes,
        // so 24 characters give back 5 * 3 + 2 = 17 bytes.
        const size_t digits = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            // Padding places count as zero digits, so the group still fills 24 bits and the shifts
            // below fit every group.
            int d = 0;
            if (j < digits) {
                d = base64Digit(text[i + j]);
                if (d < 0) return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (digits > 2) out.push_back(static_cast<uint8_t>(group >> 8));
        if (digits > 3) out.push_back(static_cast<uint8_t>(group));
    }
    return out;
}

// Writes the lowest byte first by shifting, so the stored text doesn't depend on the machine's
// byte order: 1.0f, bits 0x3F800000, becomes 00 00 80 3F.
void putFloat(uint8_t* at, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float takeFloat(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t{at[i]} << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

void StoredValueCodec::setBool(engine::SettingsStore& store, std::string_view key, bool value) {
    store.setInt(key, value ? 1 : 0);
}

// The default passes through the same 1 or 0 mapping. A stored 2 reads as false even when def is
// true.
bool StoredValueCodec::getBool(const engine::SettingsStore& store, std::string_view key, bool def) {
    return store.getInt(key, def ? 1 : 0) == 1;
}

void StoredValueCodec::setColor(engine::SettingsStore& store, std::string_view key, const engine::Color& value) {
    std::array<uint8_t, kColorRecordSize> record{};
    record[0] = kFloatArrayTag;
    putFloat(&record[1], value.r);
    putFloat(&record[5], value.g);
    putFloat(&record[9], value.b);
    putFloat(&record[13], value.a);
    store.setString(key, encodeBase64(record.data(), record.size()));
}

engine::Color StoredValueCodec::getColor(const engine::SettingsStore& store, std::string_view key,
                                         const engine::Color& def) {
    if (!store.hasKey(key)) return def;
    // A key holding a number has no text, which decodes to an empty, hence corrupt, record.
    const std::optional<std::vector<uint8_t>> record = decodeBase64(store.getString(key));
    // The empty test must come before the subtraction, which would wrap round for size 0, and
    // before the tag is read. After the tag, the length has to be a whole number of floats.
    if (!record || record->empty() || (record->size() - 1) % 4 != 0) {
        engine::log::error("Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*record)[0] != kFloatArrayTag) {
        engine::log::error(std::string(key) + " is not a " + "Float" + " array");
        return {};
    }
    const size_t floats = (record->size() - 1) / 4;
    // Longer arrays are accepted and only their first four floats are used.
    if (floats < 4) {
        engine::log::error(std::string(key) + " holds " + std::to_string(floats) +
                           " float(s), too few for a colour; it reads as all zeros");
        return {};
    }
    const uint8_t* f = record->data() + 1;
    return {takeFloat(f), takeFloat(f + 4), takeFloat(f + 8), takeFloat(f + 12)};
}

}  // namespace game
