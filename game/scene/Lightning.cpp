/*
 * Runs the flash cycle as one named routine, started on enable and stopped by the same name on
 * disable. Each pass waits in the dark, shows the flash object, sounds the thunder while it is
 * still lit, then hides it. Thunder problems return early from playThunder, so the pass still
 * reaches the hiding step.
 */
#include "game/scene/Lightning.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {
constexpr const char* kRoutine = "Flashing";
}

void Lightning::onEnable() { startRoutine(Flashing(), kRoutine); }

void Lightning::onDisable() { stopRoutine(kRoutine); }

engine::Routine Lightning::Flashing() {
    engine::Random& random = engine().random();
    for (;;) {
        co_await engine::wait(random.range(offMin, offMax));
        setFlash(true);
        co_await engine::wait(random.range(kThunderDelayMin, kThunderDelayMax));
        playThunder();
        co_await engine::wait(random.range(onMin, onMax));
        setFlash(false);
    }
}

void Lightning::setFlash(bool on) {
    // With no flash object to resolve, the cycle keeps its timing and still plays thunder.
    if (auto* flash = lightning.get()) flash->setActive(on);
}

void Lightning::playThunder() {
    // Checked before the pick below, which needs at least one clip.
    if (Thunder.empty()) {
        if (!warnedNoThunder_) engine::log::error("Lightning " + object().name() + ": no thunder clips; flashing silently");
        warnedNoThunder_ = true;
        return;
    }
    auto* source = getComponent<engine::AudioSource>();
    if (!source) {
        if (!warnedNoSource_) engine::log::error("Lightning " + object().name() + ": no sound source; flashing silently");
        warnedNoSource_ = true;
        return;
    }
    const auto pick = static_cast<size_t>(engine().random().range(0, static_cast<int>(Thunder.size())));
    source->playOneShot(Thunder[pick]);
}

}  // namespace game
