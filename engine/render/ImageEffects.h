#pragma once
// On/off switches for a camera's image effects. A camera without a switch follows the
// quality level alone; a camera carrying one shows the effect only while the switch is
// enabled and the level allows the effect. Games turn them with setEnabled().
//
// Bloom is one pass over the whole picture, so it is left out of a frame as soon as any
// drawing camera carries a disabled BloomEffect. A FlareLayer acts on its own camera.
#include "engine/core/Component.h"

namespace engine {

class BloomEffect : public ComponentT<BloomEffect> {};

class FlareLayer : public ComponentT<FlareLayer> {};

}  // namespace engine
