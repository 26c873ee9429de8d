#pragma once
// The shared effect templates the vehicle settings name: "Skidmarks" (the scene's one
// skid-mark store and its mesh), "HeadlightProjector" (a lamp's light pattern on the road)
// and "ChassisJoint" (the sprung rig a car's body shell hangs on).
namespace content {
void registerEffectTemplates();
}
