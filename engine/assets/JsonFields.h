#pragma once
// Reading asset fields out of a JSON object, for the asset loaders' .cpp files only: this
// header pulls in nlohmann/json, which is slow to compile, so no public header includes it.
//
// Accepted forms:
//   int            an integral number within 32 bits (80 or 80.0; 80.5 is refused)
//   float          any number within single-precision range
//   bool           true / false
//   string         a string
//   Color          [r, g, b, a] or [r, g, b] (alpha 1), or {"r":..,"g":..,"b":..,"a":..} (a optional, 1)
//   LayerMask      an integer 0..4294967295 (the bits), or a list of layer names resolved
//                  against the layer table when the asset loads; an unknown name is an error
//   KeyCode        a key name as engine::keyName writes it ("Space", "LeftShift"); unknown is an error
//   AssetRef<T>    a content name, or "" / null for none
//   enumerations   the enumerator's name or its number
//   lists          an array of any of the above, or of records (objects)
//
// Absent members leave the field untouched. The first wrong member stops the reading and is
// kept as the reader's error, naming the field ("cars[2].price"); later calls do nothing.
// Members nobody asked for are collected (unknownFields()) so a misspelt name can be reported.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Color.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Layers.h"

namespace engine {

namespace json_fields {
// Each converts j into out, or leaves out alone and describes the problem in why.
bool read(const nlohmann::json& j, int& out, std::string& why);
bool read(const nlohmann::json& j, float& out, std::string& why);
bool read(const nlohmann::json& j, bool& out, std::string& why);
bool read(const nlohmann::json& j, std::string& out, std::string& why);
bool read(const nlohmann::json& j, Color& out, std::string& why);
bool read(const nlohmann::json& j, LayerMask& out, std::string& why);
bool read(const nlohmann::json& j, KeyCode& out, std::string& why);
bool readName(const nlohmann::json& j, std::string& out, std::string& why);  // string or null

template <class T>
bool read(const nlohmann::json& j, AssetRef<T>& out, std::string& why) {
    return readName(j, out.name, why);
}

// An enumeration whose values are 0..names.size()-1 in the order of names.
bool readEnumIndex(const nlohmann::json& j, std::initializer_list<std::string_view> names, int& out, std::string& why);

// A short description of a JSON value for error lines: its kind, and the value when short.
std::string describe(const nlohmann::json& j);
}  // namespace json_fields

class AssetReader {
public:
    // Reads the members of object, the JSON object of one asset file; its "type" member counts as known.
    explicit AssetReader(const nlohmann::json& object) : object_(object), shared_(&own_) {
        asked_.emplace_back("type");
    }
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    template <class V>
    void field(std::string_view name, V& out) {
        const nlohmann::json* j = member(name);
        if (!j) return;
        std::string why;
        if (!json_fields::read(*j, out, why)) fail(name, why);
    }

    template <class V>
    void field(std::string_view name, std::vector<V>& out) {
        const nlohmann::json* j = member(name);
        if (!j) return;
        if (!j->is_array()) return fail(name, "expected a list, found " + json_fields::describe(*j));
        std::vector<V> items(j->size());
        std::string why;
        for (size_t i = 0; i < j->size(); ++i)
            if (!json_fields::read((*j)[i], items[i], why)) return fail(indexed(name, i), why);
        out = std::move(items);
    }

    template <class E>
    requires std::is_enum_v<E>
    void enumField(std::string_view name, E& out, std::initializer_list<std::string_view> names) {
        const nlohmann::json* j = member(name);
        if (!j) return;
        int index = 0;
        std::string why;
        if (!json_fields::readEnumIndex(*j, names, index, why)) return fail(name, why);
        out = static_cast<E>(index);
    }

    // A list of records: each element must be an object, read into a default-constructed T by
    // readEntry(AssetReader& entry, T& item).
    template <class T, class F>
    void records(std::string_view name, std::vector<T>& out, F&& readEntry) {
        const nlohmann::json* j = member(name);
        if (!j) return;
        if (!j->is_array()) return fail(name, "expected a list, found " + json_fields::describe(*j));
        std::vector<T> items(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            const nlohmann::json& e = (*j)[i];
            const std::string where = indexed(name, i);
            if (!e.is_object()) return fail(where, "expected an object, found " + json_fields::describe(e));
            AssetReader entry(e, *this, where + ".");
            readEntry(entry, items[i]);
            if (failed()) return;
            entry.collectUnknown();
        }
        out = std::move(items);
    }

    // Whether the object has this member (it counts as known).
    bool has(std::string_view name);

    // Records a problem found by the loader itself (a value of the right kind that makes no sense).
    void fail(std::string_view name, std::string_view why);

    bool failed() const { return !shared_->failure.empty(); }
    // "field 'cars[2].price': expected an integer, found string \"cheap\"" (empty while all is well).
    const std::string& error() const { return shared_->failure; }

    // Members of this object and of the records read so far that no field asked for, as
    // "name" or "cars[2].name". Call once the loader is done.
    std::vector<std::string> unknownFields();

private:
    struct Shared {
        std::string failure;
        std::vector<std::string> unknown;
    };

    AssetReader(const nlohmann::json& object, AssetReader& parent, std::string prefix)
        : object_(object), prefix_(std::move(prefix)), shared_(parent.shared_) {}

    // The member of that name (now known), or null when absent or after a failure.
    const nlohmann::json* member(std::string_view name);
    void collectUnknown();
    static std::string indexed(std::string_view name, size_t i);

    const nlohmann::json& object_;
    std::string prefix_;  // "cars[2]." inside a record, "" at the top
    std::vector<std::string> asked_;
    Shared own_;  // used by the top reader; records share their parent's
    Shared* shared_;
};

}  // namespace engine
