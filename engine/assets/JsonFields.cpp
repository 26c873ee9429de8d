/*
 * Converts single JSON values into asset field types and keeps the books for AssetReader. Each
 * reader function checks kind and range first, writes its result only on success, and otherwise
 * explains the problem in a sentence that ends with what was found. AssetReader looks members up
 * by name, remembers which names were asked for, and stores the first failure with its full path.
 * Readers of nested records share that failure and the list of unknown members with the top
 * reader, so an error deep inside a record stops the whole load.
 */
#include "engine/assets/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace json_fields {
namespace {

using nlohmann::json;

// Any JSON number as a double.
bool number(const json& j, double& out) {
    if (!j.is_number()) return false;
    // Integers beyond 2^53 lose precision here, which is why the int reader handles integer values
    // before it calls this.
    out = j.get<double>();
    return true;
}

// Reads through the float overload and puts the component's name in front of its message, as in
// "colour component g: expected a number, found null".
bool component(const json& j, float& out, std::string_view name, std::string& why) {
    std::string inner;
    if (read(j, out, inner)) return true;
    why = "colour component " + std::string(name) + ": " + inner;
    return false;
}

bool isNoneName(std::string_view name) {
    // The length check also keeps the indexing below within both strings.
    if (name.size() != 4) return false;
    static constexpr std::string_view kLower = "none";
    for (size_t i = 0; i < 4; ++i) {
        // Lowers ASCII letters only, independent of the locale, so "NONE" and "None" both match.
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != kLower[i]) return false;
    }
    return true;
}

}  // namespace

std::string describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "number " + j.dump();
        case json::value_t::string: {
            const std::string s = j.dump();
            // The length includes the quotes and escapes that dump adds. A plain text of 38
            // characters makes 40 and is shown whole; one of 39 is cut to 37 plus three dots,
            // which is 40 again.
            return "string " + (s.size() <= 40 ? s : s.substr(0, 37) + "...");
        }
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            // Covers the library's remaining kinds, binary and discarded values.
            return "a value of another kind";
    }
}

bool read(const json& j, int& out, std::string& why) {
    // Integers are compared as integers, without a detour through double. One that is out of
    // range, such as 2147483648, gets its own message about 32 bits instead of being called a
    // non-integer.
    if (j.is_number_integer()) {
        // number_unsigned also answers is_number_integer; compare in the widest type that holds both.
        if (j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                   : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                         j.get<int64_t>() <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(j.get<int64_t>());
            return true;
        }
        why = "expected a 32-bit integer, found " + describe(j);
        return false;
    }
    double d = 0;
    // Lets 80.0 through and refuses 80.5, whose truncated value differs. The range has to be
    // checked before the cast, because converting an out-of-range double to int is undefined. For
    // a non-number the chain stops at once and d is not used.
    if (number(j, d) && std::trunc(d) == d && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(d);
        return true;
    }
    why = "expected an integer, found " + describe(j);
    return false;
}

bool read(const json& j, float& out, std::string& why) {
    double d = 0;
    // A value such as 1e39 is finite as a double but too large for a float, so it is refused
    // before the cast.
    if (number(j, d) && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
        out = static_cast<float>(d);
        return true;
    }
    why = "expected a number, found " + describe(j);
    return false;
}

bool read(const json& j, bool& out, std::string& why) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    why = "expected true or false, found " + describe(j);
    return false;
}

bool read(const json& j, std::string& out, std::string& why) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    why = "expected a string, found " + describe(j);
    return false;
}

bool readName(const json& j, std::string& out, std::string& why) {
    if (j.is_null()) {
        // Null actively clears the reference to none, whereas an absent member leaves the field's
        // earlier value in place.
        out.clear();
        return true;
    }
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    why = "expected a content name (a string) or null, found " + describe(j);
    return false;
}

bool read(const json& j, Color& out, std::string& why) {
    // Components go into a local copy, so a colour that fails halfway leaves out untouched. Alpha
    // is set to 1 beforehand because both the three-element list and the object form may omit it.
    Color c;
    c.a = 1.0f;
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) {
            why = "expected a colour [r, g, b] or [r, g, b, a], found a list of " + std::to_string(j.size());
            return false;
        }
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        static constexpr std::string_view kNames[] = {"r", "g", "b", "a"};
        // The size is known to be 3 or 4 here, so the index stays within both tables; with 3 the
        // alpha entry is not visited.
        for (size_t i = 0; i < j.size(); ++i)
            if (!component(j[i], *parts[i], kNames[i], why)) return false;
        out = c;
        return true;
    }
    if (j.is_object()) {
        // A missing optional member counts as success and leaves v as it was. An optional member
        // that is present but of the wrong kind still fails.
        const auto get = [&](const char* name, float& v, bool required) {
            auto it = j.find(name);
            if (it == j.end()) {
                if (required) why = std::string("colour has no \"") + name + "\"";
                return !required;
            }
            return component(*it, v, name, why);
        };
        if (!get("r", c.r, true) || !get("g", c.g, true) || !get("b", c.b, true) || !get("a", c.a, false)) return false;
        out = c;
        return true;
    }
    why = "expected a colour ([r, g, b, a] or {\"r\": ...}), found " + describe(j);
    return false;
}

bool read(const json& j, LayerMask& out, std::string& why) {
    if (j.is_number()) {
        // Non-negative integers parse as unsigned; negative and fractional numbers are refused.
        if (j.is_number_unsigned() && j.get<uint64_t>() <= 0xFFFFFFFFu) {
            out = LayerMask{static_cast<uint32_t>(j.get<uint64_t>())};
            return true;
        }
        why = "expected a layer mask 0..4294967295, found " + describe(j);
        return false;
    }
    if (j.is_array()) {
        // Layers are gathered in a local mask, so an unknown name late in the list does not leave
        // out with only the earlier layers.
        LayerMask m;
        for (const json& e : j) {
            if (!e.is_string()) {
                why = "expected layer names, found " + describe(e);
                return false;
            }
            const int layer = layers::fromName(e.get<std::string>());
            if (layer < 0) {
                why = "unknown layer " + e.dump();
                return false;
            }
            m = m | LayerMask::of(layer);
        }
        out = m;
        return true;
    }
    why = "expected a layer mask (a list of layer names or an integer), found " + describe(j);
    return false;
}

bool read(const json& j, KeyCode& out, std::string& why) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const KeyCode key = keyFromName(name);
        // keyFromName answers None for unknown names too; only the name "None" itself means no key.
        if (key != KeyCode::None || isNoneName(name)) {
            out = key;
            return true;
        }
        why = "unknown key " + j.dump();
        return false;
    }
    why = "expected a key name, found " + describe(j);
    return false;
}

bool readEnumIndex(const json& j, std::initializer_list<std::string_view> names, int& out, std::string& why) {
    // Serves both forms: it counts names while searching for a string, and receives the value when
    // the member is a number.
    int i = 0;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::string_view n : names) {
            // Names have to match exactly, including case. A string without a match falls through
            // to the shared error below.
            if (n == s) {
                out = i;
                return true;
            }
            ++i;
        }
    } else if (std::string ignored; read(j, i, ignored) && i >= 0 && static_cast<size_t>(i) < names.size()) {
        out = i;
        return true;
    }
    // Lists the choices for the author of the asset. Three names A, B and C give "expected one of
    // A, B, C (or 0..2), found ...".
    why = "expected one of";
    const char* sep = " ";
    for (std::string_view n : names) {
        why += sep;
        why += n;
        sep = ", ";
    }
    why += " (or 0.." + std::to_string(names.size() - 1) + "), found " + describe(j);
    return false;
}

}  // namespace json_fields

// Returns a pointer into the caller's JSON object, so that object has to outlive its use. After a
// failure it returns null, which turns the remaining field calls into no-ops.
const nlohmann::json* AssetReader::member(std::string_view name) {
    if (failed()) return nullptr;
    // Noted before the lookup, so the name counts as known whether or not the member exists.
    asked_.emplace_back(name);
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

bool AssetReader::has(std::string_view name) {
    asked_.emplace_back(name);
    return object_.contains(name);
}

// Has to run after all fields of this object were asked for; any asked for later would be reported
// as unknown. For records this happens once per entry, right after its callback succeeds.
void AssetReader::collectUnknown() {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (std::find(asked_.begin(), asked_.end(), it.key()) == asked_.end())
            shared_->unknown.push_back(prefix_ + it.key());
}

std::vector<std::string> AssetReader::unknownFields() {
    collectUnknown();
    // Moves the list out, including what the records added while they were read. A second call
    // would find only this object's own members again.
    return std::move(shared_->unknown);
}

std::string AssetReader::indexed(std::string_view name, size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

void AssetReader::fail(std::string_view name, std::string_view why) {
    // Keeps the first problem, which is the one that stopped the reading.
    if (failed()) return;
    // With prefix "cars[2]." and name "price" this gives "field 'cars[2].price': ...". The text is
    // never empty, which failed() relies on to detect a failure.
    shared_->failure = "field '" + prefix_ + std::string(name) + "': " + std::string(why);
}

}  // namespace engine
