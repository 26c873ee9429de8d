/*
 * Synthesizes the clip families one after another and adds each clip to the shared registry under
 * its own name; repeat calls return at once.
 */
#include "content/sounds/Sounds.h"

#include "content/sounds/Families.h"
#include "engine/assets/Registry.h"

namespace content::sounds {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::ClipRegistry::instance();
    for (auto make : {vehicleLoops, vehicleEvents, surfaceLoops, interfaceSounds, weatherSounds, musicLoops})
        for (const engine::ClipPtr& clip : make()) registry.add(clip->name, clip);
}

}  // namespace content::sounds
