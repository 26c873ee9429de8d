#pragma once
// The player's stored settings, as the game's components reach them: the engine's
// settings store service. A run without one (a tool, a test that did not set it) gets
// a store in memory, so nothing fails and nothing reaches the player's file.
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

namespace game {

inline engine::SettingsStore& Prefs(engine::Engine& e) {
    if (auto* s = e.findService<engine::SettingsStore>()) return *s;
    return e.setService(engine::SettingsStore::openInMemory());
}

}  // namespace game
