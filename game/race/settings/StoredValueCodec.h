#pragma once
// Booleans and colours kept in the settings store under the layouts saved files already use:
// a boolean is the integer 1 or 0; a colour is the Base64 text of a tagged array of four
// little-endian floats (see StoredValueCodec.cpp).
#include <string_view>

#include "engine/core/Color.h"
#include "engine/storage/SettingsStore.h"

namespace game {

class StoredValueCodec {
public:
    static void setBool(engine::SettingsStore& store, std::string_view key, bool value);
    // A missing key (or one holding no integer) yields def; otherwise true only for a stored 1.
    static bool getBool(const engine::SettingsStore& store, std::string_view key, bool def);

    static void setColor(engine::SettingsStore& store, std::string_view key, const engine::Color& value);
    // A missing key yields def. A record that cannot be read logs one error line naming the key
    // and yields a colour of all zeros.
    static engine::Color getColor(const engine::SettingsStore& store, std::string_view key, const engine::Color& def);
};

}  // namespace game
