#pragma once
// The ears of the scene: sources are heard from this object's position and orientation.
// While several listeners are enabled, the most recently enabled one is used.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public ComponentT<AudioListener> {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
